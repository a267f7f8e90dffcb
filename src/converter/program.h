// The program body: from clearing the screen to the cursor below the instructions.
#pragma once

#include <string>

#include "converter/table.h"

namespace converter {

// Runs the body once, after the console, the screen utilities and the toolkit have started:
// loads the collection `dat_name`, shows the instructions and the printer list, writes
// drucker.tdt for the printer chosen with Enter, puts the screen back. Returns the exit status (0);
// a file error ends the program inside through the I/O failure stop instead.
// `backup`: what Enter's write keeps of an old drucker.tdt.
int Programm(const std::string& dat_name = kDatName, Named named = Named::kByProgram,
             const Backup& backup = {});

}  // namespace converter
