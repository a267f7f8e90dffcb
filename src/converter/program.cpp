// The program body. The window stack and the list are locals owned by unique_ptr: their
// lifetimes are exactly the steps that need them, and the list goes before the stack it
// borrows.
#include "converter/program.h"

#include <memory>

#include "console/console.h"
#include "console/keys.h"
#include "converter/printer_list.h"
#include "converter/table.h"
#include "converter/tdt_writer.h"
#include "screen/direct_output.h"
#include "toolkit/window_stack.h"

namespace converter {

namespace {

// The instruction lines, 59 characters each, shown above the list.
constexpr const char* kZeile1 = "Programm zum erstellen von Drucker.TDT aus der Drucker.DAT!";
constexpr const char* kZeile2 = "mit den Cursortasten und Bildtasten navigieren.  Mit  Enter";
constexpr const char* kZeile3 = "die Drucker.TDT schreiben und mit anderen Tasten abbrechen.";

}  // namespace

int Programm(const std::string& dat_name, Named named, const Backup& backup) {
  console::ClrScr();
  einlesen(dat_name, named);

  auto Window = std::make_unique<toolkit::TWindow>(1, 1, 80, 25);
  screen::writexy(1, 1, kZeile1);
  screen::writexy(1, 2, kZeile2);
  screen::writexy(1, 3, kZeile3);

  auto Box = std::make_unique<TList>(20, 5, 50, 20, Window.get());
  Box->Run();
  // An empty list still has a line under its cursor (GetNr 1, or 0 after PgDn) but no record
  // behind it; the writer then writes nothing and touches no file.
  if (Box->GetKey() == console::key::kEnter) schreiben(Box->GetNr(), backup);
  Box.reset();
  Window.reset();

  console::GotoXY(1, 5);
  return 0;
}

}  // namespace converter
