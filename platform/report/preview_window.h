// The pack's preview window: a page on screen with scroll bars, at the report's zoom first, with buttons
// for the whole page, 100 %, the page's width, printing the page and closing.
#pragma once

class PreviewPage;

// Shows the page in its own top-level window and runs an event loop until the window is closed; the
// other windows go on handling events meanwhile. Raises EAbort when the application quits while the
// window is open (the window is closed first).
void RunReportPreview(PreviewPage& page, int zoomPercent);
