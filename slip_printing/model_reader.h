// The model reading of the printing run: a print-model file into the model tables and onto the page.
#pragma once

#include "ansi_string.h"

class TForm2;
class TCheckBox;
class TEdit;

// Reads the model file into the model tables; under tipomargem writes the margins to the page and to
// direita/topo. Raises the layer's EInOutError / EConvertError; the file is closed on every way out.
void ReadPrintModel(const AnsiString& path, TForm2* page, TCheckBox* tipomargem, TEdit* direita, TEdit* topo);
