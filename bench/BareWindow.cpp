// The peer of the program's start with windows: a Qt Widgets program that shows a main window
// with a menu and a status bar and runs until the window is closed (bench_start window).

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Bare"));
  window.menuBar()->addMenu(QStringLiteral("File"));
  window.statusBar()->showMessage(QStringLiteral("Ready"));
  window.resize(826, 544);
  window.show();
  return application.exec();
}
