// The TDT writer: fixed header, the name, then the 15 sequences as "#value " items.
#include "converter/tdt_writer.h"

#include <algorithm>
#include <string_view>

#include "converter/table.h"
#include "files/file_layer.h"

namespace converter {

namespace {

constexpr const char* kTdtName = "drucker.tdt";
constexpr std::string_view kLineEnd = "\r\n";

// Header lines 1 to 4; then "N) " and the name; then lines 6 to 12. "\x81" is the
// code page 437 "ü".
constexpr std::string_view kHeadLines[] = {
    "TDT",
    "V) 1.00",
    "; Dies ist eine TDT Datei f\x81r den",
    ";",
};
constexpr std::string_view kNamePrefix = "N) ";
constexpr std::string_view kTailLines[] = {
    ";",
    "; Das KOLMAR Programmpaket ist eine Druckertreiber-Sammlung f\x81r",
    "; im Projekt TARVOS erstellt mit dat2tdt",
    ";",
    "; Dezimal-Zeichen mit f\x81hrendem #",
    "; Variablen als n",
    ";",
};

struct EntryLine {
  std::string_view prefix;
  ShortString25 Druckerdef::*field;
  std::string_view comment;
};

constexpr EntryLine kEntryLines[] = {
    {" 1) ", &Druckerdef::init, "  ; Initialisierung des Druckers"},
    {" 2) ", &Druckerdef::fettan, "  ; FettAn"},
    {" 3) ", &Druckerdef::fettaus, "  ; FettAus"},
    {" 4) ", &Druckerdef::unteran, "  ; UnterAn"},
    {" 5) ", &Druckerdef::unteraus, "  ; UnterAus"},
    {" 6) ", &Druckerdef::breitan, "  ; BreitAn"},
    {" 7) ", &Druckerdef::breitaus, "  ; BreitAus"},
    {" 8) ", &Druckerdef::kursivan, "  ; KursivAn"},
    {" 9) ", &Druckerdef::kursivaus, "  ; KursivAus"},
    {"10) ", &Druckerdef::hochan, "  ; HochAn"},
    {"11) ", &Druckerdef::hochaus, "  ; HochAus"},
    {"12) ", &Druckerdef::tiefan, "  ; TiefAn"},
    {"13) ", &Druckerdef::tiefaus, "  ; TiefAus"},
    {"14) ", &Druckerdef::schmalan, "  ; SchmalAn"},
    {"15) ", &Druckerdef::schmalaus, "  ; SchmalAus"},
};

void AppendLine(String& out, std::string_view text) {
  out += text;
  out += kLineEnd;
}

// The name as line 5 carries it: a CR or LF byte of the name would end the line early and
// let a record add lines of its own, so each is written as a blank.
String NameLine(const Druckerdef& def) {
  String line = String(kNamePrefix) + NameText(def);
  std::replace_if(
      line.begin(), line.end(), [](Byte c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

}  // namespace

String TdtText(const Druckerdef& def) {
  String out;
  for (const std::string_view line : kHeadLines) AppendLine(out, line);
  AppendLine(out, NameLine(def));
  for (const std::string_view line : kTailLines) AppendLine(out, line);
  for (const EntryLine& entry : kEntryLines) {
    out += entry.prefix;
    // All 25 positions, whatever the length byte says; a 0 cannot be written and is skipped.
    for (const Byte value : (def.*entry.field).Chars) {
      if (value == 0) continue;
      out += '#';
      out += std::to_string(value);
      out += ' ';
    }
    AppendLine(out, entry.comment);
  }
  return out;
}

void schreiben(Word n, const Backup& backup) {
  if (n < 1 || n > Anzahl || !Coll[n]) return;
  // The text comes from a private copy of the record, taken before the file is touched.
  const Druckerdef def = *Coll[n];
  WriteFile(kTdtName, TdtText(def), Named::kByProgram, {}, backup);
}

}  // namespace converter
