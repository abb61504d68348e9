#pragma once

// TPcre2Pattern, a compiled PCRE2 pattern for UTF-8 (Width 8) or UTF-16 (Width 16) subjects, and
// TPcre2Match, the state of matching it. A pattern is only read once compiled, so threads may
// share it; a match object belongs to one thread. Each owns its PCRE2 object.

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 0
#endif
#include <pcre2.h>

#include <QString>
#include <cstdint>

// The PCRE2 types of one code-unit width.
template <int Width>
struct TPcre2Types;
template <>
struct TPcre2Types<8> {
  using Unit = PCRE2_UCHAR8;
  using Code = pcre2_code_8;
  using MatchData = pcre2_match_data_8;
};
template <>
struct TPcre2Types<16> {
  using Unit = PCRE2_UCHAR16;
  using Code = pcre2_code_16;
  using MatchData = pcre2_match_data_16;
};

template <int Width>
class TPcre2Pattern {
 public:
  using Unit = typename TPcre2Types<Width>::Unit;

  TPcre2Pattern() = default;
  TPcre2Pattern(const TPcre2Pattern&) = delete;
  TPcre2Pattern& operator=(const TPcre2Pattern&) = delete;
  ~TPcre2Pattern();

  // Compiles the pattern with the PCRE2 compile options AOptions and the line-end convention
  // ANewline (0: PCRE2's default), JIT-compiled where the machine allows. On failure the pattern
  // is empty and AError tells what is wrong and where (in code units).
  bool Compile(const Unit* APattern, size_t ALength, uint32_t AOptions, uint32_t ANewline,
               QString& AError);
  bool IsCompiled() const { return FCode != nullptr; }
  void Clear();
  const typename TPcre2Types<Width>::Code* Code() const { return FCode; }

 private:
  typename TPcre2Types<Width>::Code* FCode = nullptr;
};

template <int Width>
class TPcre2Match {
 public:
  using Unit = typename TPcre2Types<Width>::Unit;

  // Room for every group of APattern, which must be compiled and outlive the object.
  explicit TPcre2Match(const TPcre2Pattern<Width>& APattern);
  TPcre2Match(const TPcre2Match&) = delete;
  TPcre2Match& operator=(const TPcre2Match&) = delete;
  ~TPcre2Match();

  // Looks for the first match at or after AOffset, with the PCRE2 match options AOptions; a
  // JIT stack that runs out is retried without JIT. PCRE2's result: the highest group set + 1
  // on a match, PCRE2_ERROR_NOMATCH, or another negative error code.
  int Run(const Unit* ASubject, size_t ALength, size_t AOffset, uint32_t AOptions = 0);
  // Group AGroup of the last match: whether it was set, and its start and end offsets.
  bool IsSet(int AGroup) const;
  size_t Start(int AGroup) const;
  size_t End(int AGroup) const;
  typename TPcre2Types<Width>::MatchData* Data() const { return FData; }

 private:
  const TPcre2Pattern<Width>& FPattern;
  typename TPcre2Types<Width>::MatchData* FData = nullptr;
};

// The text PCRE2 gives for an error code.
QString Pcre2ErrorMessage(int AErrorCode);

extern template class TPcre2Pattern<8>;
extern template class TPcre2Pattern<16>;
extern template class TPcre2Match<8>;
extern template class TPcre2Match<16>;
