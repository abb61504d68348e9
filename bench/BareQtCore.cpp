// The peer of the program's hidden start: a QtCore program that only makes its application
// object and ends (bench_start hidden).

#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  return 0;
}
