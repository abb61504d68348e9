// Exception's message and its UTF-8 copy for what(), and its copy with another message.

#include "rtl/Exception.h"

Exception::Exception(const QString& message) {
  SetMessage(message);
}

std::exception_ptr Exception::CopyWithMessage(const QString& AMessage) const {
  return ExceptionCopyWithMessage(*this, AMessage);
}

void Exception::SetMessage(const QString& message) {
  message_ = message;
  utf8_ = message.toUtf8();
}

QString ExceptionText(const Exception& AError) {
  return AError.Message().isEmpty()
             ? AError.ClassName() + QStringLiteral(" (raised without a message)")
             : AError.Message();
}
