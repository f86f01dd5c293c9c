// A small reader that pulls the plain text out of a rich-text document, so that a game list saved by a
// word processor can be opened like a plain one.
#pragma once

#include <string_view>

#include "ansi_string.h"

// True when the bytes begin with "{\rtf", the mark of a rich-text document.
bool LooksLikeRtf(std::string_view bytes);

// The document's text as cp1252 bytes, one '\n' for every paragraph or line break. Formatting, tables of
// fonts, colours and styles, pictures, headers, footers and other non-text parts are dropped. Never throws
// on malformed input: unbalanced braces and a truncated document give whatever text was readable.
AnsiString RtfToText(std::string_view rtf);
