// TkqlgLanguageAssistantControls: control texts by kind.

#include "framework/windows/LanguageAssistantControls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>

#include "controls/Panel.h"

namespace {

// A key is the object name with the property suffix appended: a button named btnOK gives
// "btnOK.Caption". Controls that share a name therefore share a key.
QString KeyOf(const QWidget& AControl, const char* AProperty) {
  return AControl.objectName() + QLatin1String(AProperty);
}

// For a table view named grdList and column 2, the key is "grdList.Columns[2]".
QString IndexedKeyOf(const QWidget& AControl, const char* AList, int AIndex) {
  return AControl.objectName() + QLatin1String(AList) + u'[' + QString::number(AIndex) + u']';
}

TkqlgGuiText HintText(QWidget& AControl) {
  QWidget* control = &AControl;
  // The current tool tip is read now, at build time; only the setter runs later. The setter holds
  // a raw pointer, so the texts must be applied while the control lives.
  return {KeyOf(AControl, ".Hint"), AControl.toolTip(), [control](const QString& AValue) {
            control->setToolTip(AValue);
            control->setStatusTip(AValue);
          }};
}

// Getter and setter come in as lambdas, so one helper serves windows, labels, buttons, panels,
// tool bars and tab pages, each keeping its caption in a different property. The getter is called
// once, immediately.
template <typename Get, typename Set>
TkqlgGuiText CaptionText(QWidget& AControl, Get AGet, Set ASet) {
  return {KeyOf(AControl, ".Caption"), AGet(), ASet};
}

TkqlgGuiTexts WindowTexts(QWidget& AWindow) {
  QWidget* window = &AWindow;
  return {CaptionText(
              AWindow, [window] { return window->windowTitle(); },
              [window](const QString& AValue) { window->setWindowTitle(AValue); }),
          HintText(AWindow)};
}

TkqlgGuiTexts PageTexts(QTabWidget& ATabs) {
  TkqlgGuiTexts texts;
  for (int i = 0; i < ATabs.count(); ++i) {
    QWidget* page = ATabs.widget(i);
    // Unnamed pages are skipped. The key uses the page's name, while the text itself lives on the
    // tab widget.
    if (page->objectName().isEmpty()) continue;
    QTabWidget* tabs = &ATabs;
    // The getter's captured index is used only now. The setter looks the page's index up again at
    // load time, so the caption still reaches its page after tabs are moved or inserted.
    texts.append(CaptionText(
        *page, [tabs, i] { return tabs->tabText(i); },
        [tabs, page](const QString& AValue) { tabs->setTabText(tabs->indexOf(page), AValue); }));
  }
  return texts;
}

TkqlgGuiTexts TabTexts(QTabBar& ABar) {
  TkqlgGuiTexts texts{HintText(ABar)};
  QTabBar* bar = &ABar;
  // Unlike tab widget pages, bar tabs are keyed by position. A reordered bar gets the texts of
  // whichever tab now sits at each index.
  for (int i = 0; i < ABar.count(); ++i)
    texts.append({IndexedKeyOf(ABar, ".Tabs", i), ABar.tabText(i),
                  [bar, i](const QString& AValue) { bar->setTabText(i, AValue); }});
  return texts;
}

TkqlgGuiTexts ColumnTexts(QAbstractItemView& AView) {
  TkqlgGuiTexts texts{HintText(AView)};
  QAbstractItemModel* model = AView.model();
  // A view with no model yet gets only its hint, with no column texts saved or loaded.
  if (!model) return texts;
  // Column captions go through the model's header data. The model must accept setHeaderData for a
  // loaded caption to show, and any other view on the same model sees the change too.
  for (int i = 0; i < model->columnCount(); ++i)
    texts.append(
        {IndexedKeyOf(AView, ".Columns", i), model->headerData(i, Qt::Horizontal).toString(),
         [model, i](const QString& AValue) { model->setHeaderData(i, Qt::Horizontal, AValue); }});
  return texts;
}

TkqlgGuiTexts GroupTexts(QGroupBox& AGroup) {
  QGroupBox* group = &AGroup;
  TkqlgGuiTexts texts{CaptionText(
                          AGroup, [group] { return group->title(); },
                          [group](const QString& AValue) { group->setTitle(AValue); }),
                      HintText(AGroup)};
  // The index counts only unnamed radio buttons, so named ones in between leave no gaps. Unnamed,
  // named, unnamed gives Columns[0] and Columns[1].
  int index = 0;
  // findChildren searches all descendants, so radio buttons in containers nested inside the box
  // are counted too, in creation order.
  for (QRadioButton* item : AGroup.findChildren<QRadioButton*>()) {
    // Named radio buttons are left to the walk over controls, which gives them their own Caption
    // and Hint keys.
    if (!item->objectName().isEmpty()) continue;
    texts.append({IndexedKeyOf(AGroup, ".Columns", index++), item->text(),
                  [item](const QString& AValue) { item->setText(AValue); }});
  }
  return texts;
}

// AObj, then every control below it in creation order.
QList<QWidget*> ControlsFrom(QWidget* AObj) {
  if (!AObj) return {};
  return QList<QWidget*>{AObj} + AObj->findChildren<QWidget*>();
}

bool IsSkipped(const QWidget& AControl) {
  const QString& name = AControl.objectName();
  // The empty-name test comes first. Every skipped case returns an empty list from ControlTexts,
  // so saving and loading do nothing for it.
  return name.isEmpty() || name.startsWith(QLatin1String("qt_")) ||
         qobject_cast<const QMenu*>(&AControl) || qobject_cast<const QMenuBar*>(&AControl);
}

// The texts of one control by its kind; none for a control that is skipped.
TkqlgGuiTexts ControlTexts(QWidget& AControl) {
  if (IsSkipped(AControl)) return {};
  // This test comes first, so any top-level widget is treated as a window whatever its kind. A
  // label shown as its own window gets its title saved, not its text.
  if (AControl.isWindow()) return WindowTexts(AControl);
  // The first kind that matches returns at once, so a control gets the texts of one kind only.
  if (auto* label = qobject_cast<QLabel*>(&AControl))
    return {CaptionText(
        AControl, [label] { return label->text(); },
        [label](const QString& AValue) { label->setText(AValue); })};
  if (auto* button = qobject_cast<QAbstractButton*>(&AControl))
    return {CaptionText(
                AControl, [button] { return button->text(); },
                [button](const QString& AValue) { button->setText(AValue); }),
            HintText(AControl)};
  if (auto* panel = dynamic_cast<TkqPanel*>(&AControl))
    return {CaptionText(
                AControl, [panel] { return panel->Caption(); },
                [panel](const QString& AValue) { panel->SetCaption(AValue); }),
            HintText(AControl)};
  if (auto* bar = qobject_cast<QToolBar*>(&AControl))
    return {CaptionText(
                AControl, [bar] { return bar->windowTitle(); },
                [bar](const QString& AValue) { bar->setWindowTitle(AValue); }),
            HintText(AControl)};
  if (auto* group = qobject_cast<QGroupBox*>(&AControl)) return GroupTexts(*group);
  if (auto* tabs = qobject_cast<QTabWidget*>(&AControl)) return PageTexts(*tabs);
  if (auto* bar = qobject_cast<QTabBar*>(&AControl)) return TabTexts(*bar);
  // Only tree and table views get column texts. Other item views, such as list views, fall through
  // to a hint alone.
  if (qobject_cast<QTreeView*>(&AControl) || qobject_cast<QTableView*>(&AControl))
    return ColumnTexts(*static_cast<QAbstractItemView*>(&AControl));
  return {HintText(AControl)};
}

}  // namespace

TkqlgLanguageAssistantControls::TkqlgLanguageAssistantControls(TkqlgLanguageController& AController)
    : TkqlgLanguageAssistant(AController, QStringLiteral("____Controls")) {}

void TkqlgLanguageAssistantControls::Save_Trans_Control(const QString& ATransID,
                                                        const QString& ASection,
                                                        QWidget* AObj) const {
  // A null control is ignored.
  if (AObj) SaveTexts(ATransID, ASection, ControlTexts(*AObj));
}

void TkqlgLanguageAssistantControls::Load_Trans_Control(const QString& ATransID,
                                                        const QString& ASection,
                                                        QWidget* AObj) const {
  if (AObj) LoadTexts(ATransID, ASection, ControlTexts(*AObj));
}

void TkqlgLanguageAssistantControls::Save_Trans_Controls(const QString& ATransID,
                                                         const QString& ASection,
                                                         QWidget* AObj) const {
  // Every descendant is visited, including pages that PageTexts already covered. A named tab page
  // therefore contributes its Caption through the tab widget and its own Hint here, under distinct
  // keys.
  for (QWidget* control : ControlsFrom(AObj)) Save_Trans_Control(ATransID, ASection, control);
}

void TkqlgLanguageAssistantControls::Load_Trans_Controls(const QString& ATransID,
                                                         const QString& ASection,
                                                         QWidget* AObj) const {
  for (QWidget* control : ControlsFrom(AObj)) Load_Trans_Control(ATransID, ASection, control);
}
