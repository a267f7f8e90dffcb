// The table of printer definitions, filled once from drucker.dat by the loader einlesen.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "console/types.h"
#include "converter/drucker.h"
#include "files/file_layer.h"

namespace converter {

// Room of the table: entries 1..1000.
inline constexpr Word kMaxEntries = 1000;
// The collection's file when none is named: in the current directory.
inline constexpr const char* kDatName = "drucker.dat";

// The loaded definitions in file order: Coll[1..Anzahl] each own one record, every other
// entry is null; Coll[0] is never used.
extern std::array<std::unique_ptr<Druckerdef>, kMaxEntries + 1> Coll;
extern Word Anzahl;

// Loads every record of the file `dat_name`, byte for byte, into Coll[1..Anzahl]. A file of
// more than 1000 records gives the first 1000; the rest of the file is not read. A file that
// ends inside a record stops the program (I/O error 100) after its whole records were
// stored; any other failure of the file stops it with its PC number.
// `named` says who chose the name (see Named).
void einlesen(const std::string& dat_name = kDatName, Named named = Named::kByProgram);

// einlesen, then the rest of the file read through to count it: returns how many whole
// records the file holds, of which the table took the first 1000 at most. A file that ends
// inside a record stops as einlesen does, wherever that record lies.
std::size_t LoadAndCount(const std::string& dat_name, Named named = Named::kByProgram);

// Every record of the file `dat_name` in file order, however many there are, so that a copy
// of the collection loses nothing; stops as einlesen does.
std::vector<Druckerdef> ReadAll(const std::string& dat_name, Named named = Named::kByProgram);

}  // namespace converter
