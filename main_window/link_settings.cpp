/*
 * Supplies the default addresses and converts between link texts and the fixed-size settings
 * record. On the way in, ReadLinkSettings fetches the raw record and CountedString extracts each
 * text; on the way out, StoreCountedString fills each field before WriteLinkSettings saves the
 * record.
 */
#include "link_settings.h"

#include <algorithm>
#include <cstring>

#include "build_settings.h"

AnsiString DefaultHeaderLink() { return QUORVEL_MAKER_SITE; }
AnsiString DefaultMuralLink() { return AnsiString(QUORVEL_MAKER_SITE) + "/pg_softapres.htm"; }
AnsiString LotteryPageAddress() { return AnsiString(QUORVEL_MAKER_SITE) + "/pgloterias.htm"; }

// The length byte can say up to 255, so without the limit a stored 200 would read beyond the
// 80-character array.
AnsiString CountedString(uint8_t length, const char (&chars)[kLinkCapacity]) {
    return AnsiString(chars, std::min<size_t>(length, kLinkCapacity));
}

void StoreCountedString(const AnsiString& text, uint8_t& length, char (&chars)[kLinkCapacity]) {
    const size_t stored = std::min<size_t>(text.size(), kLinkCapacity);
    // Clearing first keeps the tail of a longer earlier text out of the saved record.
    std::memset(chars, 0, kLinkCapacity);
    std::memcpy(chars, text.data(), stored);
    length = static_cast<uint8_t>(stored);
}

TLinkSettings ReadLinkSettings(const AnsiString& fileName) {
    TLinkSettings settings{};
    TypedFileReader file;
    file.Reset(fileName);
    file.Read(&settings, sizeof settings);
    file.Close();
    return settings;
}

void WriteLinkSettings(const AnsiString& fileName, const TLinkSettings& settings) {
    AtomicFileWriter file;
    file.Rewrite(fileName);
    file.Write(&settings, sizeof settings);
    // The new record takes effect only here; an exception before this point leaves the former file
    // in place.
    file.Commit();
}
