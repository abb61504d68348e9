// TPcre2Pattern and TPcre2Match for both code-unit widths, on PCRE2's 8-bit and 16-bit
// libraries. Any thread; see the header for sharing.

#include "foundation/Pcre2Pattern.h"

#include <iterator>
#include <new>

namespace {

// The PCRE2 functions of one code-unit width.
template <int Width>
struct TPcre2Api;

// Expands to a TPcre2Api specialization that binds each generic name to the PCRE2 function with
// the width suffix, so one template body serves both the 8-bit and the 16-bit library.
#define BRINDLE_PCRE2_API(W)                                                          \
  template <>                                                                         \
  struct TPcre2Api<W> {                                                               \
    static constexpr auto CompileContextCreate = pcre2_compile_context_create_##W;    \
    static constexpr auto CompileContextFree = pcre2_compile_context_free_##W;        \
    static constexpr auto SetNewline = pcre2_set_newline_##W;                         \
    static constexpr auto Compile = pcre2_compile_##W;                                \
    static constexpr auto JitCompile = pcre2_jit_compile_##W;                         \
    static constexpr auto CodeFree = pcre2_code_free_##W;                             \
    static constexpr auto MatchDataCreate = pcre2_match_data_create_from_pattern_##W; \
    static constexpr auto MatchDataFree = pcre2_match_data_free_##W;                  \
    static constexpr auto Match = pcre2_match_##W;                                    \
    static constexpr auto OvectorPointer = pcre2_get_ovector_pointer_##W;             \
    static constexpr auto OvectorCount = pcre2_get_ovector_count_##W;                 \
  };
BRINDLE_PCRE2_API(8)
BRINDLE_PCRE2_API(16)
#undef BRINDLE_PCRE2_API

}  // namespace

// The message is always fetched from the 16-bit library, whatever width raised the error, because
// its UTF-16 text goes straight into a QString. A negative length, which PCRE2 gives for an
// unknown code or a message cut short by the buffer, falls back to "PCRE2 error N".
QString Pcre2ErrorMessage(int AErrorCode) {
  PCRE2_UCHAR16 buffer[256];
  const int length = pcre2_get_error_message_16(AErrorCode, buffer, std::size(buffer));
  return length < 0 ? QStringLiteral("PCRE2 error %1").arg(AErrorCode)
                    : QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length);
}

// ---- TPcre2Pattern --------------------------------------------------------------------------

template <int Width>
TPcre2Pattern<Width>::~TPcre2Pattern() {
  Clear();
}

// Nulls FCode after freeing, so the destructor or a second Clear after this frees nothing twice.
template <int Width>
void TPcre2Pattern<Width>::Clear() {
  TPcre2Api<Width>::CodeFree(FCode);  // null is allowed
  FCode = nullptr;
}

template <int Width>
bool TPcre2Pattern<Width>::Compile(const Unit* APattern, size_t ALength, uint32_t AOptions,
                                   uint32_t ANewline, QString& AError) {
  using Api = TPcre2Api<Width>;
  // Clearing first frees any earlier code and makes a failed compile leave the pattern empty.
  Clear();
  auto* context = Api::CompileContextCreate(nullptr);
  // Zero skips the call and keeps the newline convention of a fresh context.
  if (ANewline != 0) Api::SetNewline(context, ANewline);
  static const Unit kEmpty[1] = {0};  // PCRE2 refuses a null pattern even when empty
  int error = 0;
  PCRE2_SIZE offset = 0;
  // On failure PCRE2 fills error and offset, the offset counting code units into the pattern.
  FCode = Api::Compile(APattern ? APattern : kEmpty, ALength, AOptions, &error, &offset, context);
  Api::CompileContextFree(context);
  if (!FCode) {
    // Example: an error at code unit 3 gives "<PCRE2 text> at offset 3".
    AError = QStringLiteral("%1 at offset %2").arg(Pcre2ErrorMessage(error)).arg(offset);
    return false;
  }
  Api::JitCompile(FCode, PCRE2_JIT_COMPLETE);  // without JIT the interpreter runs
  return true;
}

// ---- TPcre2Match ----------------------------------------------------------------------------

template <int Width>
TPcre2Match<Width>::TPcre2Match(const TPcre2Pattern<Width>& APattern)
    : FPattern(APattern), FData(TPcre2Api<Width>::MatchDataCreate(APattern.Code(), nullptr)) {
  // The match data is sized from the pattern's groups. A null result is turned into bad_alloc, so
  // a constructed object always has match data.
  if (!FData) throw std::bad_alloc();
}

template <int Width>
TPcre2Match<Width>::~TPcre2Match() {
  TPcre2Api<Width>::MatchDataFree(FData);
}

// A null subject is replaced by a one-unit empty buffer, as in Compile.
template <int Width>
int TPcre2Match<Width>::Run(const Unit* ASubject, size_t ALength, size_t AOffset,
                            uint32_t AOptions) {
  using Api = TPcre2Api<Width>;
  static const Unit kEmpty[1] = {0};
  const Unit* subject = ASubject ? ASubject : kEmpty;
  // A null match context leaves PCRE2's default limits in force.
  int result = Api::Match(FPattern.Code(), subject, ALength, AOffset, AOptions, FData, nullptr);
  // Only the JIT stack limit is retried, with PCRE2_NO_JIT, on the interpreter. Every other result
  // is returned unchanged.
  if (result == PCRE2_ERROR_JIT_STACKLIMIT)
    result = Api::Match(FPattern.Code(), subject, ALength, AOffset, AOptions | PCRE2_NO_JIT, FData,
                        nullptr);
  return result;
}

// The ovector holds a start and end pair per group: start at 2*g and end at 2*g+1. A group index
// past the ovector count is reported as not set.
template <int Width>
bool TPcre2Match<Width>::IsSet(int AGroup) const {
  return AGroup >= 0 && uint32_t(AGroup) < TPcre2Api<Width>::OvectorCount(FData) &&
         TPcre2Api<Width>::OvectorPointer(FData)[2 * AGroup] != PCRE2_UNSET;
}

// Start and End do no range check, so call them only for a group that IsSet accepts.
template <int Width>
size_t TPcre2Match<Width>::Start(int AGroup) const {
  return TPcre2Api<Width>::OvectorPointer(FData)[2 * AGroup];
}

template <int Width>
size_t TPcre2Match<Width>::End(int AGroup) const {
  return TPcre2Api<Width>::OvectorPointer(FData)[2 * AGroup + 1];
}

// These explicit instantiations match the extern declarations in the header, so the template
// bodies are compiled only in this file.
template class TPcre2Pattern<8>;
template class TPcre2Pattern<16>;
template class TPcre2Match<8>;
template class TPcre2Match<16>;
