// The text form of a collection: the words that its writer and its reader share.
#pragma once

#include <cstddef>
#include <string_view>

#include "converter/drucker.h"

namespace cli {

// A short-string field of the record and its key in the text.
struct StringField {
  std::string_view key;
  converter::ShortString25 converter::Druckerdef::*field;
};

// The key that starts an entry, and its field.
inline constexpr StringField kNameField = {"name", &converter::Druckerdef::name};

// The 21 control sequences in record order.
inline constexpr StringField kSequenceFields[] = {
    {"init", &converter::Druckerdef::init},
    {"fettan", &converter::Druckerdef::fettan},
    {"fettaus", &converter::Druckerdef::fettaus},
    {"unteran", &converter::Druckerdef::unteran},
    {"unteraus", &converter::Druckerdef::unteraus},
    {"breitan", &converter::Druckerdef::breitan},
    {"breitaus", &converter::Druckerdef::breitaus},
    {"kursivan", &converter::Druckerdef::kursivan},
    {"kursivaus", &converter::Druckerdef::kursivaus},
    {"hochan", &converter::Druckerdef::hochan},
    {"hochaus", &converter::Druckerdef::hochaus},
    {"tiefan", &converter::Druckerdef::tiefan},
    {"tiefaus", &converter::Druckerdef::tiefaus},
    {"schmalan", &converter::Druckerdef::schmalan},
    {"schmalaus", &converter::Druckerdef::schmalaus},
    {"picaan", &converter::Druckerdef::picaan},
    {"picaaus", &converter::Druckerdef::picaaus},
    {"elitean", &converter::Druckerdef::elitean},
    {"eliteaus", &converter::Druckerdef::eliteaus},
    {"lqan", &converter::Druckerdef::lqan},
    {"lqaus", &converter::Druckerdef::lqaus},
};

// The two numbers of the record.
inline constexpr std::string_view kDeleKey = "dele";
inline constexpr std::string_view kArtKey = "druckerart";

// A line whose first character that is not a blank is this one is a comment.
inline constexpr char kComment = '#';
// Quoted text stands for its characters in code page 437; a doubled quote inside is one.
inline constexpr char kQuote = '"';
// In a field's value: the stored length ends here; what follows fills the positions after it.
inline constexpr std::string_view kLengthEnd = "|";
// In a field's value, "len=N": the length byte N, whatever the bytes are.
inline constexpr std::string_view kLengthIs = "len=";

// The names of the byte values 0..31 (ASCII), which a value may use for those bytes.
inline constexpr std::string_view kControlNames[32] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",
};
// Two more names: the blank and DEL.
inline constexpr std::string_view kSpaceName = "SP";
inline constexpr std::string_view kDeleteName = "DEL";
// The one control byte the writer names: it starts almost every printer command.
inline constexpr unsigned char kEscape = 27;

}  // namespace cli
