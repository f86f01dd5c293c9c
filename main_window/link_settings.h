// The settings file "quorvel.bin": one 162-byte record with two counted strings, the message-board link
// and the header link; and the maker's default addresses.
#pragma once

#include <cstdint>

#include "ansi_string.h"
#include "files.h"

constexpr const char* kSettingsFileName = "quorvel.bin";
constexpr int kLinkCapacity = 80;

#pragma pack(push, 1)
struct TLinkSettings {
    uint8_t MuralLinkLength;
    char MuralLinkChars[kLinkCapacity];
    uint8_t HeaderLinkLength;
    char HeaderLinkChars[kLinkCapacity];
};
#pragma pack(pop)
static_assert(sizeof(TLinkSettings) == 162, "the settings record is 162 bytes on disk");

AnsiString DefaultHeaderLink();   // the maker's home page
AnsiString DefaultMuralLink();    // its presentation page
AnsiString LotteryPageAddress();  // its lottery page

// The characters of a counted string; a length above the capacity reads as the capacity.
AnsiString CountedString(uint8_t length, const char (&chars)[kLinkCapacity]);
// Stores at most the capacity's characters, zero bytes after them.
void StoreCountedString(const AnsiString& text, uint8_t& length, char (&chars)[kLinkCapacity]);

// Opens read-only, reads the first record, closes on every path; short file: "Read beyond end of file".
TLinkSettings ReadLinkSettings(const AnsiString& fileName);
// Writes exactly one record; a former file is replaced only once the new one is complete.
void WriteLinkSettings(const AnsiString& fileName, const TLinkSettings& settings);
