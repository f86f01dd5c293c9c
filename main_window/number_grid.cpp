// The number grid: a click toggles one number; the drawn-result text and the count are rebuilt from
// the whole grid, in the order the window owns its buttons ("01" to "99", then "00").
#include "Unit1.h"
#include "sysutils.h"

void TForm1::CheckBox1Click(TObject* Sender) {
    auto* clicked = As<TSpeedButton>(Sender);
    if (!clicked) return;
    SelectedCount = 0;
    if (clicked->Tag() == 0) {
        clicked->SetTag(1);
        clicked->Font()->SetColor(clRed);
    } else {
        clicked->SetTag(0);
        clicked->Font()->SetColor(clBlack);
    }
    AnsiString drawn;
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* button = dynamic_cast<TSpeedButton*>(Components(i));
        if (button && button->Tag() == 1) {
            drawn += button->Caption() + " ";
            ++SelectedCount;
        }
    }
    Edit1->SetText(drawn);
    Label18->SetCaption(FormatFloat("00", SelectedCount));
}
