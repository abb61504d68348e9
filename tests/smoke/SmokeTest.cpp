// The real program on a virtual X display (the test runs under xvfb-run): it starts with its
// main window, which is saved as a picture and closed through its menu; the Help menu opens the
// about box and the help window; the demo project's batch runs from its shortcut; under a window
// manager (openbox) a first start's windows are placed whole on the screen and Esc closes them,
// the windows that open at start wait for the main window's place (an openbox rule keeps it on
// another desktop meanwhile) and open centred on it, a command-line run with "-exit" ends with
// its batch while the main window is kept out of sight, and a project is built with keys alone
// and saved; a second copy brings the first to the front; while another program holds a large
// text on the clipboard, the idle main window asks which formats it offers, never for the text.
// Fixture: a temporary home folder; xdotool finds windows and types keys, xwininfo tells their
// stacking order, and the test's own X connection asks windows to close.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "testutil/Files.h"
#include "testutil/QtPrint.h"
#include "testutil/Screenshots.h"
#include "testutil/SelectionOwnerProcess.h"

namespace {

class SmokeTest : public testing::Test {
 protected:
  SmokeTest() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home_.path());
    env.insert("XDG_CONFIG_HOME", home_.path() + "/.config");
    env.insert("XDG_RUNTIME_DIR", home_.path() + "/runtime");
    env.remove("QT_QPA_PLATFORM");
    QDir().mkpath(home_.path() + "/runtime");
    QFile::setPermissions(home_.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env_ = env;
  }

  QString OptionsPath() const {
    return home_.path() + "/Documents/Kestrune/Tarvex 3/config/options.ini";
  }
  // The options file the program starts with.
  void WriteOptions(const QByteArray& AText) const {
    QDir().mkpath(QFileInfo(OptionsPath()).path());
    WriteBytes(OptionsPath(), AText);
  }
  // Options that keep the tip of the day from showing at start.
  void NoTips() const { WriteOptions("[ProgramOptions.Miscellaneous]\nStartupShowTips=0\n"); }

  // Starts a copy of the program.
  void Start(QProcess& AProcess, const QStringList& AParams = {}) const {
    AProcess.setProcessEnvironment(env_);
    AProcess.setProcessChannelMode(QProcess::MergedChannels);
    AProcess.start(QStringLiteral(BRINDLE_EXE), AParams);
  }

  // xdotool's output, trimmed; empty when it fails.
  static QString XDoTool(const QStringList& AArgs) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), AArgs);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0) return {};
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
  }

  // The visible windows of a process.
  static QStringList VisibleWindows(qint64 APid) {
    return XDoTool({"search", "--onlyvisible", "--pid", QString::number(APid)})
        .split('\n', Qt::SkipEmptyParts);
  }

  // The visible windows of a process, waited for until there are at least ACount.
  static QStringList WaitForWindows(qint64 APid, int ACount) {
    QStringList ids;
    // The windows found by then, whether or not there are enough.
    static_cast<void>(QTest::qWaitFor(
        [&] {
          ids = VisibleWindows(APid);
          return ids.size() >= ACount;
        },
        20000));
    return ids;
  }

  // The visible window of a process with the title ATitle, waited for; empty when none came.
  static QString WaitForWindowNamed(qint64 APid, const QString& ATitle) {
    QString found;
    static_cast<void>(QTest::qWaitFor(
        [&] {
          for (const QString& id : VisibleWindows(APid))
            if (XDoTool({"getwindowname", id}) == ATitle) found = id;
          return !found.isEmpty();
        },
        20000));
    return found;
  }

  // Whether the middle band of a window's picture (below tool bars, above buttons) holds dark
  // pixels on a light ground, as painted text does (a window not painted yet is all black).
  static bool ShowsText(const QImage& APicture) {
    bool dark = false, light = false;
    for (int y = APicture.height() / 4; y < APicture.height() / 2; ++y)
      for (int x = 0; x < APicture.width(); ++x) {
        const int gray = qGray(APicture.pixel(x, y));
        dark = dark || gray < 96;
        light = light || gray > 200;
      }
    return dark && light;
  }

  // The picture of window AId once it shows text, saved as APicture; false when it never does.
  static bool SaveWhenPainted(const QString& AId, const char* APicture) {
    QImage picture;
    const bool painted = QTest::qWaitFor(
        [&] {
          picture = QGuiApplication::primaryScreen()->grabWindow(AId.toULongLong()).toImage();
          return ShowsText(picture);
        },
        20000);
    return picture.save(ScreenshotPath(APicture)) && painted;
  }

  // The test's own X connection, and an atom of it.
  static xcb_connection_t* Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
  }
  static xcb_atom_t Atom(xcb_connection_t* AConnection, const char* AName) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        AConnection, xcb_intern_atom(AConnection, 0, uint16_t(strlen(AName)), AName), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
  }

  // The window a window manager names itself by on the root window; 0 when none does.
  static xcb_window_t WindowManagerCheck() {
    xcb_connection_t* connection = Connection();
    if (!connection) return 0;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"),
                         XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    xcb_window_t check = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
      check = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    free(reply);
    return check;
  }

  // Starts openbox and waits until it has taken the screen over (a window mapped meanwhile may
  // stay unmanaged and unseen): it names itself on the root window, where the name a manager
  // that ran before left behind is removed first, and then frames a window of the test. That
  // window is mapped again at each look: openbox may leave a request it has read unanswered
  // until the next one comes. With AElsewhere, a rule of openbox puts every new window on its
  // second desktop, out of sight until ShowSecondDesktop: placed and framed, but not exposed.
  void StartWindowManager(QProcess& AWindowManager, bool AElsewhere = false) const {
    xcb_connection_t* connection = Connection();
    ASSERT_TRUE(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_delete_property(connection, screen->root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"));
    xcb_flush(connection);
    QStringList params;
    if (AElsewhere) {
      QByteArray config = ReadBytes(QStringLiteral("/etc/xdg/openbox/rc.xml"));
      ASSERT_TRUE(config.contains("</applications>"));
      config.replace("</applications>",
                     "<application class=\"*\"><desktop>2</desktop></application>\n"
                     "</applications>");
      const QString file = home_.path() + "/openbox-elsewhere.xml";
      WriteBytes(file, config);
      params << "--config-file" << file;
    }
    AWindowManager.setProcessEnvironment(env_);
    AWindowManager.start(QStringLiteral("openbox"), params);
    ASSERT_TRUE(AWindowManager.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([] { return WindowManagerCheck() != 0; }, 20000));
    const xcb_window_t probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const bool framed = QTest::qWaitFor(
        [&] {
          xcb_map_window(connection, probe);
          xcb_flush(connection);
          return Property(QString::number(probe), "_NET_FRAME_EXTENTS", 4).size() == 4;
        },
        20000);
    xcb_destroy_window(connection, probe);
    xcb_flush(connection);
    ASSERT_TRUE(framed) << "openbox frames no window";
  }
  // Openbox, then the program under it; the main window of its new project, waited for (empty
  // when it did not come).
  QString StartUnderWindowManager(QProcess& AWindowManager, QProcess& AProgram) const {
    StartWindowManager(AWindowManager);
    Start(AProgram);
    const QString front = WaitForWindowNamed(AProgram.processId(), "Tarvex 3.2.3 - new project");
    EXPECT_FALSE(front.isEmpty()) << AProgram.readAll().toStdString();
    return front;
  }
  static void StopWindowManager(QProcess& AWindowManager) {
    AWindowManager.terminate();
    EXPECT_TRUE(AWindowManager.waitForFinished(20000));
  }

  // The first AMax 32-bit values of a window's property; empty when it has none.
  static QList<quint32> Property(const QString& AId, const char* AName, quint32 AMax) {
    xcb_connection_t* connection = Connection();
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, AId.toUInt(),
                                                Atom(connection, AName), XCB_ATOM_ANY, 0, AMax),
                               nullptr);
    QList<quint32> values;
    if (reply && reply->format == 32) {
      const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
      values = QList<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    return values;
  }

  // The window manager's frame of the window AId on the screen, title bar included.
  static QRect FrameOf(const QString& AId) {
    xcb_connection_t* connection = Connection();
    const xcb_window_t window = AId.toUInt();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr);
    xcb_get_geometry_reply_t* size =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    QRect client;
    if (at && size) client = QRect(at->dst_x, at->dst_y, size->width, size->height);
    free(at);
    free(size);
    const QList<quint32> extents = Property(AId, "_NET_FRAME_EXTENTS", 4);  // left right top bottom
    if (extents.size() != 4) return client;
    return client.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
  }

  // The title bar the window AId asks the window manager for (its Motif hints): which of the
  // system menu, minimise, maximise and close it names. Openbox draws its own buttons whatever a
  // window asks, other window managers follow the hints.
  static QStringList TitleBarAskedFor(const QString& AId) {
    const QList<quint32> hints = Property(AId, "_MOTIF_WM_HINTS", 3);  // flags functions decor
    if (hints.size() < 3 || (hints[0] & 3u) != 3u) return {"all"};
    QStringList asked;
    if (hints[2] & 0x10u) asked << "menu";
    if ((hints[1] & 0x08u) || (hints[2] & 0x20u)) asked << "minimise";
    if ((hints[1] & 0x10u) || (hints[2] & 0x40u)) asked << "maximise";
    if (hints[1] & 0x20u) asked << "close";
    return asked;
  }

  // Whether the window asked to be shown where it is ("user specified location" of its
  // WM_NORMAL_HINTS): the window manager then keeps it there rather than placing it.
  static bool AsksForItsPosition(const QString& AId) {
    const QList<quint32> hints = Property(AId, "WM_NORMAL_HINTS", 1);
    return !hints.isEmpty() && (hints[0] & 1u);
  }

  // Asks the window AId to close, as a window manager's close button does.
  static void RequestClose(const QString& AId) {
    xcb_connection_t* connection = Connection();
    ASSERT_TRUE(connection);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = AId.toUInt();
    event.type = Atom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
  }

  // Ends the program through File, then its last item (Exit), from its main window AId.
  static void ExitThroughFileMenu(QProcess& AProcess, const QString& AId) {
    XDoTool({"windowfocus", "--sync", AId});
    XDoTool({"key", "alt+f"});
    ASSERT_EQ(WaitForWindows(AProcess.processId(), 2).size(), 2) << "the File menu did not open";
    XDoTool({"key", "Up", "Return"});
    ASSERT_TRUE(AProcess.waitForFinished(20000)) << "the program did not end";
    EXPECT_EQ(AProcess.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(AProcess.exitCode(), 0) << AProcess.readAll().toStdString();
  }

  // The top one of AIds in the stacking order of the screen's windows (xwininfo lists them
  // from the top).
  static QString TopOf(const QStringList& AIds) {
    QProcess tool;
    tool.start(QStringLiteral("xwininfo"), {"-root", "-children"});
    tool.waitForFinished(10000);
    for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split('\n')) {
      const QString id = line.trimmed().section(' ', 0, 0);
      for (const QString& wanted : AIds)
        if (!id.isEmpty() && id.toULongLong(nullptr, 16) == wanted.toULongLong()) return wanted;
    }
    return {};
  }

  QString Options() const { return QString::fromUtf8(ReadBytes(OptionsPath())); }

  // A window's frame as the options file stores it: its corner, and its client's size with the
  // frame's margins AMargins (width and height of the frame beyond the client) added.
  QRect StoredFrame(const QString& ASection, const QSize& AMargins) const {
    const QSettings ini(OptionsPath(), QSettings::IniFormat);
    const auto value = [&](const char* AKey) {
      return ini.value(ASection + '/' + AKey, -1).toInt();
    };
    return {value("Left"), value("Top"), value("Width") + AMargins.width(),
            value("Height") + AMargins.height()};
  }

  // Shows openbox's second desktop, where its rule put the windows.
  static void ShowSecondDesktop() { XDoTool({"set_desktop", "1"}); }

  // Starts the program under openbox, whose rule puts the program's windows out of sight on its
  // second desktop; the main window, once openbox has placed it there, waits unexposed for as
  // long as the test takes to see that nothing waiting for its place opened (ASubWindow's title
  // matches such a window); then that desktop shows. Returns the main window, once visible.
  QString StartWithTheMainWindowOutOfSight(QProcess& AWindowManager, QProcess& AProgram,
                                           const QString& ASubWindow) const {
    StartWindowManager(AWindowManager, true);
    if (HasFatalFailure()) return {};
    Start(AProgram);
    const QString program = QString::number(AProgram.processId());
    const auto made = [&](const QString& ATitle) {
      return XDoTool({"search", "--all", "--pid", program, "--name", ATitle});
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          const QString front = made("^Tarvex 3.2.3 - ").section('\n', 0, 0);
          return !front.isEmpty() && Property(front, "_NET_WM_DESKTOP", 1) == QList<quint32>{1};
        },
        20000))
        << "the main window was not placed on the second desktop "
        << AProgram.readAll().toStdString();
    // Far less than the bound of that wait.
    EXPECT_FALSE(QTest::qWaitFor([&] { return !made(ASubWindow).isEmpty(); }, 1000))
        << ASubWindow.toStdString() << " opened before the main window was placed in sight";
    ShowSecondDesktop();
    return WaitForWindowNamed(AProgram.processId(), "Tarvex 3.2.3 - new project");
  }

  // The frame of the window AId, whole on the screen and centred on the frame of the window
  // AOver as far as the screen lets it, within a few pixels; waited for while the window
  // manager places them. Returns that frame.
  static QRect ExpectCentredOnScreen(const QString& AId, const QString& AOver, const char* AName) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect frame, over, centred;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          frame = FrameOf(AId);
          over = FrameOf(AOver);
          centred = frame;
          centred.moveCenter(over.center());
          centred.moveLeft(std::max(screen.left(),
                                    std::min(centred.left(), screen.right() + 1 - frame.width())));
          centred.moveTop(std::max(screen.top(),
                                   std::min(centred.top(), screen.bottom() + 1 - frame.height())));
          return frame.isValid() && screen.contains(frame) &&
                 (frame.topLeft() - centred.topLeft()).manhattanLength() <= 4;
        },
        5000))
        << AName << " is at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height() << ", centred it would be at " << centred.x() << "," << centred.y()
        << "; the main window at " << over.x() << "," << over.y() << " " << over.width() << "x"
        << over.height();
    return frame;
  }

  // Asks the window AId of process APid to close until it has (a window busy loading a page
  // refuses to) and waits for it to go.
  static bool CloseWindow(qint64 APid, const QString& AId) {
    return QTest::qWaitFor(
        [&] {
          RequestClose(AId);
          QTest::qWait(250);
          return !VisibleWindows(APid).contains(AId);
        },
        20000);
  }

  // A window that opens at start: once the main window is placed it opens centred on it and
  // whole on the screen, and is stored there when the program ends through its menu.
  void ExpectOpensCentredAndIsStoredOnScreen(QProcess& AWindowManager, const QString& ATitle,
                                             const QString& ASection) {
    QProcess brindle;
    const QString front = StartWithTheMainWindowOutOfSight(AWindowManager, brindle, "^" + ATitle);
    ASSERT_FALSE(front.isEmpty());
    const qint64 pid = brindle.processId();
    const QString opened = WaitForWindowNamed(pid, ATitle);
    ASSERT_FALSE(opened.isEmpty()) << ATitle.toStdString() << " did not open";
    const QRect frame = ExpectCentredOnScreen(opened, front, qPrintable(ATitle));
    const QList<quint32> extents = Property(opened, "_NET_FRAME_EXTENTS", 4);
    ASSERT_EQ(extents.size(), 4);
    const QSize margins(int(extents[0] + extents[1]), int(extents[2] + extents[3]));
    ASSERT_TRUE(CloseWindow(pid, opened)) << ATitle.toStdString() << " did not close";
    ExitThroughFileMenu(brindle, front);
    StopWindowManager(AWindowManager);

    const QRect stored = StoredFrame(ASection, margins);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(stored))
        << ASection.toStdString() << " is stored at " << stored.x() << "," << stored.y() << " "
        << stored.width() << "x" << stored.height();
    EXPECT_EQ(stored.topLeft(), frame.topLeft()) << ASection.toStdString();
  }

  QTemporaryDir home_;
  QProcessEnvironment env_;
};

TEST_F(SmokeTest, TheProgramShowsItsMainWindowAndClosesThroughItsMenu) {
  NoTips();
  QProcess brindle;
  Start(brindle);
  const QStringList windows = WaitForWindows(brindle.processId(), 1);
  ASSERT_EQ(windows.size(), 1) << brindle.readAll().toStdString();
  const QString id = windows.first();
  EXPECT_TRUE(XDoTool({"getwindowname", id}).startsWith("Tarvex 3.2.3 - "));

  EXPECT_TRUE(SaveWhenPainted(id, "smoke-FormFront")) << "the main window shows nothing";

  ExitThroughFileMenu(brindle, id);
  EXPECT_TRUE(Options().contains("[FormFront]\r\nWindowState=0\r\n")) << Options().toStdString();
}

TEST_F(SmokeTest, TheHelpMenuOpensTheAboutBoxAndTheHelpWindow) {
  NoTips();
  QProcess brindle;
  Start(brindle);
  const qint64 pid = brindle.processId();
  const QStringList windows = WaitForWindows(pid, 1);
  ASSERT_EQ(windows.size(), 1) << brindle.readAll().toStdString();
  const QString front = windows.first();

  // Help, then its last item (About...), or its first one (Help...).
  const struct {
    QStringList Keys;
    QString Title;
    const char* Picture;
  } items[] = {{{"Up", "Return"}, "About", "smoke-FormAbout"},
               {{"Return"}, "Help viewer", "smoke-FormCheckHelp"}};
  for (const auto& item : items) {
    XDoTool({"windowfocus", "--sync", front});
    XDoTool({"key", "alt+h"});
    ASSERT_EQ(WaitForWindows(pid, 2).size(), 2) << "the Help menu did not open";
    XDoTool(QStringList{"key"} + item.Keys);
    const QString id = WaitForWindowNamed(pid, item.Title);
    ASSERT_FALSE(id.isEmpty()) << item.Title.toStdString() << " did not open";
    // Without a window manager a new window is not activated by itself; the help window loads
    // its page when it is.
    XDoTool({"windowfocus", "--sync", id});
    EXPECT_TRUE(SaveWhenPainted(id, item.Picture)) << item.Title.toStdString() << " shows nothing";
    RequestClose(id);
    EXPECT_TRUE(QTest::qWaitFor([&] { return VisibleWindows(pid) == QStringList{front}; }, 20000))
        << item.Title.toStdString() << " did not close";
  }

  ExitThroughFileMenu(brindle, front);
}

TEST_F(SmokeTest, TheTipOfTheDayShowsAtStartAndGoesWithTheMainWindow) {
  QProcess brindle;
  Start(brindle);
  const QStringList windows = WaitForWindows(brindle.processId(), 2);
  ASSERT_EQ(windows.size(), 2) << brindle.readAll().toStdString();
  QString front, tip;
  for (const QString& id : windows) {
    const QString name = XDoTool({"getwindowname", id});
    if (name == "Tip of the day") tip = id;
    if (name.startsWith("Tarvex 3.2.3")) front = id;
  }
  ASSERT_FALSE(tip.isEmpty());
  ASSERT_FALSE(front.isEmpty());
  EXPECT_TRUE(SaveWhenPainted(tip, "smoke-FormTipOfDay")) << "the tip of the day shows nothing";
  brindle.terminate();
  EXPECT_TRUE(brindle.waitForFinished(20000)) << "the program did not end";
}

TEST_F(SmokeTest, TheDemoProjectRunsFromItsShortcutAndTheProgramEndsThroughItsMenu) {
  const QString root = home_.path() + "/Documents/Kestrune/Tarvex 3/";
  QDir().mkpath(root + "config");
  QFile options(root + "config/options.ini");
  ASSERT_TRUE(options.open(QIODevice::WriteOnly));
  options.write(
      "[ProgramOptions.General]\nLoadLastProject=1\n[ReopenList]\n"
      "1=?($AppDirData)?demos/Demo.tvx\n[ProgramOptions.Miscellaneous]\nStartupShowTips=0\n");
  options.close();
  QProcess brindle;
  Start(brindle);
  const QStringList windows = WaitForWindows(brindle.processId(), 1);
  ASSERT_EQ(windows.size(), 1) << brindle.readAll().toStdString();
  const QString id = windows.first();
  EXPECT_EQ(XDoTool({"getwindowname", id}), "Tarvex 3.2.3 - Demo.tvx");
  EXPECT_TRUE(SaveWhenPainted(id, "smoke-FormFront-Demo")) << "the main window shows nothing";

  XDoTool({"windowfocus", "--sync", id});
  XDoTool({"key", "F5"});
  const QString batches = root + "logs/batches/";
  QString log;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const QStringList found = QDir(batches).entryList({"*.log"}, QDir::Files);
        log = found.isEmpty() ? QString() : QString::fromUtf8(ReadBytes(batches + found.first()));
        return log.contains("  Batch items done: ");
      },
      20000))
      << log.toStdString();

  ExitThroughFileMenu(brindle, id);
}

// The typed texts of a project file's combination list, in the order the list holds them. The
// list is hex text with its last byte first; each text is a counted UTF-8 string with signature.
QStringList CombinationTexts(const QString& AProjectFile, const QStringList& AWanted) {
  QByteArray hex;
  for (const QByteArray& line : ReadBytes(AProjectFile).split('\n'))
    if (line.startsWith("ModulesConf=")) hex = line.mid(12).trimmed();
  QByteArray list = QByteArray::fromHex(hex);
  std::reverse(list.begin(), list.end());
  QList<std::pair<qsizetype, QString>> found;
  for (const QString& text : AWanted)
    if (const qsizetype at = list.indexOf(text.toUtf8()); at >= 0) found.append({at, text});
  std::sort(found.begin(), found.end());
  QStringList result;
  for (const auto& entry : found) result << entry.second;
  return result;
}

TEST_F(SmokeTest, AProjectBuiltWithKeysAloneIsSavedAsTyped) {
  NoTips();
  QProcess windowManager;
  StartWindowManager(windowManager);
  QProcess brindle;
  Start(brindle);
  const QStringList windows = WaitForWindows(brindle.processId(), 1);
  ASSERT_EQ(windows.size(), 1) << brindle.readAll().toStdString();
  const QString id = windows.first();
  XDoTool({"windowactivate", "--sync", id});
  const auto keys = [](const QStringList& AKeys) {
    for (const QString& key : AKeys) {
      XDoTool({"key", key});
      QTest::qWait(150);
    }
  };
  const auto type = [](const QString& AText) {
    XDoTool({"type", "--delay", "20", AText});
    QTest::qWait(150);
  };
  // From the Start button to the tab bar, on to "Project modules", into its filter box.
  keys({"Tab", "Right", "Right", "Tab"});
  type(".txt");
  keys({"Tab", "ctrl+a"});
  type("Internal/TextReplacer/");
  // The Add button, pressed; then past the list and the help to the property tabs: "Simple".
  keys({"Tab", "space", "Tab", "Tab", "Tab", "Right", "Tab"});
  // Three rows, each added after the one before; the middle one deleted, the last moved up.
  const QStringList rows[] = {{"alpha", "one"}, {"beta", "two"}, {"gamma", "three"}};
  for (const QStringList& row : rows) {
    if (row != rows[0]) keys({"ctrl+alt+r", "Left"});
    type(row[0]);
    // Nothing holds the display's clipboard: a paste into the cell pastes nothing.
    if (row == rows[0]) keys({"ctrl+v", "shift+Insert"});
    keys({"Tab"});
    type(row[1]);
    keys({"Return"});
  }
  keys({"Up", "ctrl+alt+e", "ctrl+alt+u"});
  EXPECT_TRUE(SaveWhenPainted(id, "smoke-FormFront-BuiltProject"));

  // Saved under a name typed into the save dialog.
  const QString path = home_.path() + "/Built.tvx";
  keys({"ctrl+s"});
  ASSERT_FALSE(WaitForWindowNamed(brindle.processId(), "Save As").isEmpty());
  type(path);
  keys({"Return"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(path); }, 20000));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return XDoTool({"getwindowname", id}) == "Tarvex 3.2.3 - Built.tvx";
      },
      20000));
  EXPECT_EQ(CombinationTexts(path, {"*.txt", "kestrune_TextReplacer", "alpha", "one", "beta", "two",
                                    "gamma", "three"}),
            QStringList({"*.txt", "kestrune_TextReplacer", "gamma", "three", "alpha", "one"}))
      << ReadBytes(path).toStdString();

  ExitThroughFileMenu(brindle, id);
  StopWindowManager(windowManager);
}

// A first start: the window manager places the main window, and the tip of the day and the
// about box open over it, each whole on the screen, asking for the title bar buttons they
// offer; Esc closes the tip and the about box.
TEST_F(SmokeTest, AtAFirstStartEveryWindowIsWhollyOnScreenAndEscClosesTheSubWindows) {
  QProcess windowManager;
  QProcess brindle;
  const QString front = StartUnderWindowManager(windowManager, brindle);
  ASSERT_FALSE(front.isEmpty());
  const qint64 pid = brindle.processId();
  const QString tip = WaitForWindowNamed(pid, "Tip of the day");
  ASSERT_FALSE(tip.isEmpty());
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const auto onScreen = [&](const QString& AId, const char* AName, bool APlacedByTheProgram) {
    EXPECT_EQ(AsksForItsPosition(AId), APlacedByTheProgram) << AName;
    QRect frame;
    // The frame's size is known once the manager has framed the window.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          frame = FrameOf(AId);
          return frame.isValid() && screen.contains(frame);
        },
        5000))
        << AName << ": " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height();
  };
  onScreen(front, "the main window", false);
  onScreen(tip, "the tip of the day", true);
  EXPECT_EQ(TitleBarAskedFor(tip), QStringList({"menu", "close"}));
  XDoTool({"windowactivate", "--sync", tip});
  XDoTool({"key", "Escape"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return !VisibleWindows(pid).contains(tip); }, 20000))
      << "Esc did not close the tip of the day";
  XDoTool({"windowactivate", "--sync", front});
  XDoTool({"key", "alt+h"});
  ASSERT_EQ(WaitForWindows(pid, 2).size(), 2) << "the Help menu did not open";
  XDoTool({"key", "Up", "Return"});
  const QString about = WaitForWindowNamed(pid, "About");
  ASSERT_FALSE(about.isEmpty()) << "the about box did not open";
  onScreen(about, "the about box", true);
  EXPECT_EQ(TitleBarAskedFor(about), QStringList({"menu", "maximise", "close"}));
  XDoTool({"windowactivate", "--sync", about});
  XDoTool({"key", "Escape"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return VisibleWindows(pid) == QStringList{front}; }, 20000))
      << "Esc did not close the about box";

  ExitThroughFileMenu(brindle, front);
  StopWindowManager(windowManager);
}

// A first start, the main window placed late: the tip of the day waits for it to be placed, opens
// centred on it, and is stored where it was.
TEST_F(SmokeTest, AtAFirstStartTheTipOpensCentredOnThePlacedMainWindow) {
  QProcess windowManager;
  ExpectOpensCentredAndIsStoredOnScreen(windowManager, "Tip of the day", "kqFormTipOfDay");
}

// The update check due, with the main window stored at the screen's top edge and placed late:
// the update window opens over the placed main window with its title bar on the screen, and is
// stored so.
TEST_F(SmokeTest, ADueUpdateCheckOpensOnScreenOverAMainWindowAtTheTopEdge) {
  WriteOptions(
      "[ProgramOptions.Miscellaneous]\nStartupShowTips=0\nCheckUpdatesLast=long ago\n"
      "[FormFront]\nWindowState=0\nTop=0\nHeight=500\nLeft=100\nWidth=800\n");
  QProcess windowManager;
  ExpectOpensCentredAndIsStoredOnScreen(windowManager, "Checking for updates...",
                                        "kqFormCheckUpdates");
}

// A project run from the command line with "-exit" and its windows shown: its batch runs and the
// program ends, also while the window manager keeps the main window out of sight for good (with
// the tip of the day and the update window waiting for its place).
TEST_F(SmokeTest, AVisibleRunWithExitRunsItsBatchWhileTheMainWindowIsOutOfSight) {
  WriteOptions("[ProgramOptions.Miscellaneous]\nCheckUpdatesLast=long ago\n");
  const QString project = home_.path() + "/Demo.tvx";
  WriteBytes(project, ReadBytes(QFileInfo(QStringLiteral(BRINDLE_EXE)).path() + "/demos/Demo.tvx"));
  QProcess windowManager;
  StartWindowManager(windowManager, true);
  QProcess brindle;
  Start(brindle, {":" + project, "-exit"});
  EXPECT_TRUE(brindle.waitForFinished(40000)) << "the program did not end";
  EXPECT_EQ(brindle.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(brindle.exitCode(), 0) << brindle.readAll().toStdString();
  const QString batches = home_.path() + "/Documents/Kestrune/Tarvex 3/logs/batches/";
  const QStringList logs = QDir(batches).entryList({"*_Demo.log"}, QDir::Files);
  ASSERT_EQ(logs.size(), 1);
  EXPECT_TRUE(ReadBytes(batches + logs.first()).contains("  Batch items done: "));
  StopWindowManager(windowManager);
}

// Under a window manager, with the main window away from the screen's corner: the about box and
// a message box open centred on it.
TEST_F(SmokeTest, DialogsOpenCentredOnTheMainWindow) {
  NoTips();
  QProcess windowManager;
  QProcess brindle;
  const QString front = StartUnderWindowManager(windowManager, brindle);
  ASSERT_FALSE(front.isEmpty());
  const qint64 pid = brindle.processId();
  XDoTool({"windowmove", "--sync", front, "300", "150"});
  QPoint centre;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        centre = FrameOf(front).center();
        return FrameOf(front).left() >= 290;
      },
      5000));
  // The window that opens besides the main window, centred on it once it is framed; the main
  // window's frame is read again each time, as the window manager may still place it.
  const auto expectCentred = [&](const char* AName) {
    QString opened;
    QRect frame;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          for (const QString& id : VisibleWindows(pid))
            if (id != front) opened = id;
          frame = opened.isEmpty() ? QRect() : FrameOf(opened);
          centre = FrameOf(front).center();
          return frame.isValid() && (frame.center() - centre).manhattanLength() <= 4;
        },
        20000))
        << AName << " is at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height() << ", the main window's centre at " << centre.x() << "," << centre.y();
    return opened;
  };

  XDoTool({"windowactivate", "--sync", front});
  XDoTool({"key", "alt+h"});
  ASSERT_EQ(WaitForWindows(pid, 2).size(), 2) << "the Help menu did not open";
  XDoTool({"key", "Up", "Return"});
  const QString about = expectCentred("the about box");
  XDoTool({"windowactivate", "--sync", about});
  XDoTool({"key", "Escape"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return VisibleWindows(pid) == QStringList{front}; }, 20000));

  // A combination added with keys, then the close button: the question about the changes.
  XDoTool({"windowactivate", "--sync", front});
  for (const char* key : {"Tab", "Right", "Right", "Tab"}) XDoTool({"key", key});
  XDoTool({"type", "--delay", "20", ".txt"});
  XDoTool({"key", "Tab"});
  XDoTool({"key", "ctrl+a"});
  XDoTool({"type", "--delay", "20", "Internal/NoOp/"});
  XDoTool({"key", "Tab"});
  XDoTool({"key", "space"});
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return XDoTool({"getwindowname", front}) == "Tarvex 3.2.3 - *new project";
      },
      5000));
  RequestClose(front);
  expectCentred("the message box");

  brindle.kill();
  EXPECT_TRUE(brindle.waitForFinished(20000));
  StopWindowManager(windowManager);
}

TEST_F(SmokeTest, ASecondCopyBringsTheFirstToTheFront) {
  NoTips();
  QProcess first;
  Start(first);
  const QStringList windows = WaitForWindows(first.processId(), 1);
  ASSERT_EQ(windows.size(), 1) << first.readAll().toStdString();
  const QString front = windows.first();

  // A window of this test covers the program's.
  QWidget cover;
  cover.setWindowTitle("cover");
  cover.setGeometry(QGuiApplication::primaryScreen()->geometry());
  cover.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
  const QString coverId = QString::number(cover.winId());
  ASSERT_EQ(TopOf({front, coverId}), coverId);

  // (Without a window manager X refuses a focus request older than the last focus change, so
  // only the stacking order shows here; activation is tested offscreen.)
  QProcess second;
  Start(second);
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitCode(), 7) << second.readAll().toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return TopOf({front, coverId}) == front; }, 10000));

  first.terminate();
  EXPECT_TRUE(first.waitForFinished(20000));
}

TEST_F(SmokeTest, AnIdleMainWindowNeverFetchesTheClipboardsText) {
  // 10 MB of text, under each name a program commonly offers text by.
  TSelectionOwnerProcess owner;
  QStringList offers;
  for (const char* target : {"UTF8_STRING", "STRING", "TEXT", "text/plain;charset=utf-8"})
    offers << target << "0123456789";
  ASSERT_TRUE(owner.Start("CLIPBOARD", offers, 1000000));
  NoTips();
  QProcess brindle;
  Start(brindle);
  const QStringList windows = WaitForWindows(brindle.processId(), 1);
  ASSERT_EQ(windows.size(), 1) << brindle.readAll().toStdString();
  XDoTool({"windowfocus", "--sync", windows.first()});

  // The window's idle update runs many times meanwhile.
  QTest::qWait(10000);
  const QStringList requests = owner.Requests();
  EXPECT_EQ(owner.DataRequests(), 0) << requests.join(' ').toStdString();
  EXPECT_TRUE(requests.contains("TARGETS")) << "the window never looked at the clipboard";
  EXPECT_EQ(brindle.state(), QProcess::Running) << brindle.readAll().toStdString();
  brindle.terminate();
  EXPECT_TRUE(brindle.waitForFinished(20000));
}

}  // namespace
