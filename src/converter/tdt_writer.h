// The TDT writer: one printer definition as the text driver file drucker.tdt.
#pragma once

#include "console/types.h"
#include "converter/drucker.h"
#include "files/backup.h"

namespace converter {

// The 27 lines of the TDT text of `def`, each ended by CR LF, in code page 437; whatever the
// name holds, a CR or LF byte of it goes out as a blank, so no record can add a line.
String TdtText(const Druckerdef& def);

// Writes ./drucker.tdt for Coll[n] (see WriteFile for how it is replaced); stops the program
// on a file failure; an old drucker.tdt is first kept as `backup` asks. An n outside
// 1..Anzahl names no record: then nothing is written and no file is touched.
void schreiben(Word n, const Backup& backup = {});

}  // namespace converter
