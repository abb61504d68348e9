// TPropChoices: choice properties' init and persisted data.

#include "app/PropChoices.h"

#include "batch/PluginProperties.h"
#include "foundation/StreamValues.h"

// Keeps a choice property's choices and their selection, read from the plug-in's init data, with
// the persisted selection read and written by identifier. Loading goes through SetSelected, which
// in single mode clears every other choice before selecting one. Lookups go through IndexOf, which
// compares identifiers without regard to case, so a persisted identifier that differs only in case
// still finds its choice.
int TPropChoices::IndexOf(const QByteArray& AID) const {
  for (int i = 0; i < FItems.size(); ++i)
    if (FItems[i].ID.compare(AID, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void TPropChoices::SetSelected(int AIndex, bool ASelected) {
  // Other choices are cleared only when selecting, so deselecting in single mode can leave no
  // choice selected.
  if (!FMultiple && ASelected)
    for (TPropChoice& item : FItems) item.Selected = false;
  // AIndex is not checked here; callers must pass an index within FItems.
  FItems[AIndex].Selected = ASelected;
}

void TPropChoices::LoadInitData(TStream& AStream) {
  FItems.clear();
  const int count = StreamReadItemCount(AStream);
  for (int i = 0; i < count; ++i) {
    TPropChoice item;
    item.ID = StreamReadStrARaw(AStream);
    item.Caption = StreamReadStrUtf8(AStream);
    FItems.append(item);
    // The item is appended before SetSelected, so index i already exists when it is selected.
    SetSelected(i, StreamReadByte(AStream) != 0);
  }
}

void TPropChoices::LoadPerstData(TStream& AStream) {
  if (!FMultiple) {
    const int index = IndexOf(StreamReadStrARaw(AStream));
    if (index >= 0) SetSelected(index, true);
    return;
  }
  // Choices that the stream does not list end up cleared.
  for (TPropChoice& item : FItems) item.Selected = false;
  const int count = StreamReadItemCount(AStream);
  for (int i = 0; i < count; ++i) {
    const int index = IndexOf(StreamReadStrARaw(AStream));
    if (index >= 0) FItems[index].Selected = true;
  }
}

void TPropChoices::SavePerstData(TStream& AStream) const {
  QList<QByteArray> selected;
  for (const TPropChoice& item : FItems)
    if (item.Selected) selected.append(item.ID);
  if (!FMultiple) {
    StreamWriteStrA(AStream, selected.value(0));
    return;
  }
  StreamWriteInt32(AStream, int(selected.size()));
  for (const QByteArray& id : selected) StreamWriteStrA(AStream, id);
}
