#pragma once

// TkqWinFormInstanceControl: keeps a second copy of the program from running beside the first,
// through one local socket per running copy in the user's private runtime folder. Main thread
// only; the data module owns the control, the control owns its server and its connections.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSocketNotifier;

// What the control asks of its application: to end (a refused copy) and to come to the front
// (another copy asked for it). Either may be empty.
struct TkqInstanceControlApp {
  std::function<void()> Terminate;
  std::function<void()> Restore;
};

// Each running copy listens on "<caption>.<process id>" in the private runtime folder, set up
// before it looks for the others. A copy looking for others lists that folder and connects to
// every entry of its caption: a refused connection is a stale entry and is removed; a copy
// greets with its class name, and one that greets with another name is not counted, while one
// that does not answer within kqInstanceReadTimeoutMs still counts. Then the requests:
//   1 (answered with the process id), 2 + the sender's ExePathName as a length-prefixed UTF-8
//   text (answered with 1 when it equals the receiver's ExePathName, else 0), 3 (restore; no
//   answer).
// StartSearch then decides as the running copies always did: refused for the same path (while
// AllowSameExePathInstance is off) or for more copies than MaxInstancesAllowed (0: no limit);
// the events may change that; a refused copy asks the others to come to the front and, with
// TryCloseIfNonLegalInstance, ends.
class TkqWinFormInstanceControl : public QObject {
 public:
  // The other copies as the search found them: their socket paths.
  using TkqFoundInstancesEvent = std::function<void(
      TkqWinFormInstanceControl* Sender, const QStringList& AFoundInstances, bool& AAllowed)>;
  using TkqIsAllowedInstanceEvent =
      std::function<void(TkqWinFormInstanceControl* Sender, bool& AAllowed)>;
  using TkqNotifyEvent = std::function<void(TkqWinFormInstanceControl* Sender)>;

  // Listens under ACaption (ASCII letters, digits, "-" and "_"), then searches when
  // ASearchNow. Without a private runtime folder the copy neither listens nor finds others.
  TkqWinFormInstanceControl(QObject* AOwner, const QString& ACaption, bool ASearchNow,
                            TkqInstanceControlApp AApp = {});
  ~TkqWinFormInstanceControl() override;

  // The whole decision; see the class comment.
  void StartSearch();

  static constexpr int kqInstanceReadTimeoutMs = 3000;
  static const QString kqClassName;

  const QString& Caption() const { return FCaption; }
  // The socket this copy listens on; empty when it does not.
  const QString& ServerPath() const { return FServerPath; }

  TkqFoundInstancesEvent OnFoundInstances;
  TkqIsAllowedInstanceEvent OnIsAllowedInstance;
  TkqNotifyEvent OnCloseInstance;
  TkqNotifyEvent OnRestoreInstance;

  bool AllowSameExePathInstance() const { return FAllowSameExePathInstance; }
  void SetAllowSameExePathInstance(bool AValue) { FAllowSameExePathInstance = AValue; }
  bool IsAllowedInstance() const { return FIsAllowedInstance; }
  bool TryCloseIfNonLegalInstance() const { return FTryCloseIfNonLegalInstance; }
  void SetTryCloseIfNonLegalInstance(bool AValue) { FTryCloseIfNonLegalInstance = AValue; }
  const QString& ExePathName() const { return FExePathName; }
  void SetExePathName(const QString& AValue) { FExePathName = AValue; }
  int MaxInstancesAllowed() const { return FMaxInstancesAllowed; }
  // A negative value is stored as 0.
  void SetMaxInstancesAllowed(int AValue) { FMaxInstancesAllowed = qMax(0, AValue); }

 private:
  class TPeer;
  class TClient;
  void Listen();
  void AcceptClients();
  void FindOthers();
  void Restore();

  TkqInstanceControlApp FApp;
  QString FCaption;
  QString FServerPath;
  int FServerFd = -1;
  std::unique_ptr<QSocketNotifier> FServer;
  std::vector<std::unique_ptr<TPeer>> FFoundInstancesArray;
  int FFoundCount = 0;  // this copy and the others that count

  bool FAllowSameExePathInstance = false;
  bool FIsAllowedInstance = true;
  bool FTryCloseIfNonLegalInstance = true;
  QString FExePathName;
  int FMaxInstancesAllowed = 1;
};
