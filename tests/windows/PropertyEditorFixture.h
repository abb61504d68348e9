#pragma once

// What the property editor tests share: the editor of a plug-in's property opened over stored
// data in a shown host, what leaving it stores and the batch data made of stored data. Test
// thread only; the fixture owns the host (and through it the editor) and the stored data.

#include <QWidget>

#include "app/editors/PluginPropFrameClass.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "windows/AppWindowsTestEnv.h"

template <class TFrame = TFrameCommonPlugin>
class PropertyEditorFixture : public AppWindowsTest {
 protected:
  PropertyEditorFixture(int AWidth, int AHeight) {
    host_.resize(AWidth, AHeight);
    host_.show();
  }

  // The editor of plugin_'s property, opened over AStored (nothing stored when empty).
  TFrame* Open(const QString& AProp, const QByteArray& AStored = QByteArray()) {
    stored_.Clear();
    stored_.WriteBuffer(AStored.constData(), AStored.size());
    delete editor_;
    editor_ = static_cast<TFrame*>(OpenPluginPropFrame(*plugin_, AProp, &stored_, host_));
    return editor_;
  }
  // What leaving the editor stores.
  QByteArray Store() {
    StorePluginPropFrame(*editor_, stored_);
    return stored_.Bytes();
  }
  // The batch data of the property from AStored, as a batch converts it.
  QByteArray Batch(const QString& AProp, const QByteArray& AStored) {
    TMemoryStream stored(AStored);
    const TFrameCommonPluginClass& frameClass =
        GetPluginPropFrameClass(plugin_->Properties().GetPropertyByName(AProp)->VisualPropType());
    return frameClass.CreatePluginBatchDataStream(*plugin_, AProp, &stored)->Bytes();
  }

  TPluginStoredLibInfo* plugin_ = nullptr;
  QWidget host_;
  TMemoryStream stored_;
  TFrame* editor_ = nullptr;
};
