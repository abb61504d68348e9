// Exception's message and its UTF-8 copy for what().

#include "rtl/Exception.h"

Exception::Exception(const QString& message) {
  SetMessage(message);
}

void Exception::SetMessage(const QString& message) {
  message_ = message;
  utf8_ = message.toUtf8();
}
