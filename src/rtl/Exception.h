#pragma once

// Exception, the root of every error class, the BRINDLE_EXCEPTION macro and the run-time
// library's error classes. Plain values: any thread may raise and catch them.

#include <QByteArray>
#include <QString>
#include <exception>
#include <utility>

// Root of every error class of the program. ClassName() gives the class's own
// name (not a compiler type name); Message() the free text it was raised with.
class Exception : public std::exception {
 public:
  explicit Exception(const QString& message = QString());
  ~Exception() override = default;

  virtual QString ClassName() const { return QStringLiteral("Exception"); }
  // A copy of this error, of its own class and with all it carries, but with AMessage for its
  // message: for a handler that says where an error came from and raises it on
  // (std::rethrow_exception). BRINDLE_EXCEPTION overrides it; a class written out in full adds
  // BRINDLE_EXCEPTION_COPY.
  virtual std::exception_ptr CopyWithMessage(const QString& AMessage) const;
  const QString& Message() const { return message_; }
  void SetMessage(const QString& message);

  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString message_;
  QByteArray utf8_;
};

// The text of AError for a line that says what failed: its message, or, for an error raised
// without one, its class name and that it had none.
QString ExceptionText(const Exception& AError);

// AError's copy with the message AMessage, as AError's own class E.
template <typename E>
std::exception_ptr ExceptionCopyWithMessage(const E& AError, const QString& AMessage) {
  E copy(AError);
  copy.SetMessage(AMessage);
  return std::make_exception_ptr(std::move(copy));
}

// The override of CopyWithMessage, in the body of each error class.
#define BRINDLE_EXCEPTION_COPY                                                 \
  std::exception_ptr CopyWithMessage(const QString& AMessage) const override { \
    return ExceptionCopyWithMessage(*this, AMessage);                          \
  }

// Declares an error class that adds nothing but its name.
// NOLINTBEGIN(bugprone-macro-parentheses): Base names a class, which takes no parentheses
#define BRINDLE_EXCEPTION(Name, Base)                                    \
  class Name : public Base {                                             \
   public:                                                               \
    using Base::Base;                                                    \
    QString ClassName() const override { return QStringLiteral(#Name); } \
    BRINDLE_EXCEPTION_COPY                                               \
  };
// NOLINTEND(bugprone-macro-parentheses)

// The run-time library's own error classes that the program raises or catches.
BRINDLE_EXCEPTION(EAbort, Exception)
BRINDLE_EXCEPTION(EConvertError, Exception)
BRINDLE_EXCEPTION(EStreamError, Exception)
BRINDLE_EXCEPTION(EReadError, EStreamError)
BRINDLE_EXCEPTION(EWriteError, EStreamError)
BRINDLE_EXCEPTION(EFOpenError, EStreamError)
BRINDLE_EXCEPTION(EFCreateError, EStreamError)
BRINDLE_EXCEPTION(EListError, Exception)
BRINDLE_EXCEPTION(EStringListError, Exception)
BRINDLE_EXCEPTION(EInvalidOperation, Exception)
BRINDLE_EXCEPTION(EInvalidArgument, Exception)
BRINDLE_EXCEPTION(EOSError, Exception)
BRINDLE_EXCEPTION(EOutOfMemory, Exception)
BRINDLE_EXCEPTION(EInvalidGraphic, Exception)
