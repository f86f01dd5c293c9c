// Page loop: fills the report page once per page with numbered slips, their game lines and a mark over
// every number, and previews or prints each page.
#pragma once

#include <cstdint>

#include "page_setup.h"

class TForm2;
class TStrings;
class TCheckBox;

// gameList is read one line at a time by index, and preview (checked: preview, else print) anew for
// every page, so edits made while a preview is open reach the pages that follow. The print interval is
// active when inicio and termino are both non-zero. Raises the conversion error for a number pair that
// is no number from 1 to 100, and stops before a page that needs more marks than the mark slots.
void RunPageLoop(TForm2* page, const PageSlots& pageSlots, const TStrings& gameList, const TCheckBox& preview,
                 int32_t inicio, int32_t termino);
