// The text module's rules, by ICU (textmodule.h).
#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <cstring>
#include <memory>

#include "platform/textmodule.h"

namespace kinkit {

namespace {

// The ICU objects the rules share, each made on first use (null when ICU
// cannot make it).
struct unicode_state {
  std::unique_ptr<icu::BreakIterator> bi;  // grapheme clusters
  // Set before the first attempt, so a failure is remembered too: bi then stays null and ICU is
  // not asked again on each call.
  bool bi_tried = false;
  std::unique_ptr<icu::Transliterator> tl;  // Latin letters to their base letters
  bool tl_tried = false;
};
unicode_state uni;

icu::BreakIterator* clusters() {
  if (!uni.bi_tried) {
    uni.bi_tried = true;
    UErrorCode st = U_ZERO_ERROR;
    uni.bi.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), st));
    // A failed status drops whatever was returned, so callers need to test only for null.
    if (U_FAILURE(st)) uni.bi.reset();
  }
  return uni.bi.get();
}

icu::Transliterator* latin_base() {
  if (!uni.tl_tried) {
    uni.tl_tried = true;
    UErrorCode st = U_ZERO_ERROR;
    // The steps run in order: NFD splits a letter from its marks, Latin-ASCII replaces Latin
    // letters that have no decomposition, the marks left are removed, and NFC puts the rest
    // together again.
    uni.tl.reset(icu::Transliterator::createInstance("NFD; Latin-ASCII; [:Mn:] Remove; NFC",
                                                     UTRANS_FORWARD, st));
    if (U_FAILURE(st)) uni.tl.reset();
  }
  return uni.tl.get();
}

int cols(char32_t cp) {
  const auto c = static_cast<UChar32>(cp);
  int8_t t = u_charType(c);
  // Tested before the width property, because these characters add nothing to the line: U+0301
  // after "e", or U+200B, takes 0 columns.
  if (t == U_NON_SPACING_MARK || t == U_ENCLOSING_MARK || t == U_FORMAT_CHAR) return 0;
  int hst = u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE);
  // Vowel and trailing jamo join the leading one, which is already counted as wide: U+1112 U+1161
  // U+11AB gives 2 + 0 + 0, the same as the single syllable U+D55C.
  if (hst == U_HST_VOWEL_JAMO || hst == U_HST_TRAILING_JAMO) return 0;
  int ea = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  return ea == U_EA_WIDE || ea == U_EA_FULLWIDTH ? 2 : 1;
}

bool alpha(char32_t c) { return u_isUAlphabetic(static_cast<UChar32>(c)); }

char32_t upper(char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); }

// 0 when ICU finds no break: the caller takes the first character.
std::size_t cluster(std::string_view s) {
  icu::BreakIterator* bi = clusters();
  if (!bi) return 0;
  UErrorCode st = U_ZERO_ERROR;
  UText ut = UTEXT_INITIALIZER;
  // The UText reads the UTF-8 bytes in place and its positions are byte offsets, so the boundary
  // found below is directly the cluster's length in bytes.
  utext_openUTF8(&ut, s.data(), static_cast<int64_t>(s.size()), &st);
  std::size_t n = 0;
  if (U_SUCCESS(st)) {
    bi->setText(&ut, st);
    int32_t e = U_SUCCESS(st) ? bi->following(0) : icu::BreakIterator::DONE;
    // DONE is negative, so an empty text or a failed setText leaves n at 0.
    if (e > 0) n = static_cast<std::size_t>(e);
  }
  utext_close(&ut);
  return n;
}

bool nfc(std::string_view s, std::string& out) {
  UErrorCode st = U_ZERO_ERROR;
  const icu::Normalizer2* n2 = icu::Normalizer2::getNFCInstance(st);
  if (U_FAILURE(st)) return false;
  // The sink appends to out, so the length before is kept to cut off partial output on failure.
  const std::size_t mark = out.size();
  icu::StringByteSink<std::string> sink(&out);
  n2->normalizeUTF8(0, icu::StringPiece(s.data(), static_cast<int32_t>(s.size())), sink, nullptr,
                    st);
  if (U_FAILURE(st)) out.resize(mark);
  return U_SUCCESS(st);
}

std::string latin(std::string_view s) {
  icu::Transliterator* tl = latin_base();
  icu::UnicodeString us =
      icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  // Done before the transliterator, whose Latin-ASCII step would give "ss" instead; it also
  // happens when there is no transliterator.
  us.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0xdf)), icu::UnicodeString("SS"));
  if (tl) tl->transliterate(us);
  std::string key;
  us.toUTF8String(key);
  return key;
}

std::string fold(std::string_view s) {
  icu::UnicodeString us =
      icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  // Full case folding can lengthen the text: sharp s becomes "ss".
  us.foldCase();
  std::string f;
  us.toUTF8String(f);
  return f;
}

}  // namespace

}  // namespace kinkit

extern "C" __attribute__((visibility("default"))) const kinkit::textentry* kinkit_text_module(
    int abi, const char* version) {
  using namespace kinkit;
  if (abi != textabi || !version || std::strcmp(version, KINKIT_VERSION) != 0) return nullptr;
  // The order must follow the fields of textentry. latin and fold have the same type, so
  // exchanging them would still compile. Being static, the table outlives the call.
  static const textentry entry{cols, alpha, upper, cluster, nfc, latin, fold};
  return &entry;
}
