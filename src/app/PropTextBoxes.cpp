// TPropTextBoxes: text-box properties' init and persisted data.

#include "app/PropTextBoxes.h"

#include "batch/PluginProperties.h"
#include "foundation/StreamValues.h"

int TPropTextBoxes::IndexOf(const QByteArray& AID) const {
  for (int i = 0; i < FItems.size(); ++i)
    if (FItems[i].ID.compare(AID, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void TPropTextBoxes::LoadInitData(TStream& AStream) {
  FItems.clear();
  const int count = StreamReadItemCount(AStream);
  for (int i = 0; i < count; ++i) {
    TPropTextBox box;
    box.ID = StreamReadStrARaw(AStream);
    box.Caption = StreamReadStrUtf8(AStream);
    box.Text = StreamReadStrUtf8(AStream);
    FItems.append(box);
  }
}

void TPropTextBoxes::LoadPerstData(TStream& AStream) {
  const int count = StreamReadItemCount(AStream);
  for (int i = 0; i < count; ++i) {
    const int index = IndexOf(StreamReadStrARaw(AStream));
    const QString text = StreamReadStrUtf8(AStream);
    if (index >= 0) FItems[index].Text = text;
  }
}

void TPropTextBoxes::SavePerstData(TStream& AStream) const {
  StreamWriteInt32(AStream, int(FItems.size()));
  for (const TPropTextBox& box : FItems) {
    StreamWriteStrA(AStream, box.ID);
    StreamWriteStrUtf8Bom(AStream, box.Text.toUtf8());
  }
}
