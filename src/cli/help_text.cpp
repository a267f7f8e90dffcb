// The help is laid out as GNU programs lay theirs out: usage lines, the options in two
// columns, then what the program needs to be known by.
#include "cli/help_text.h"

#include "io/translation.h"

namespace cli {

// The adjacent literals join into one string, so Tr is given the whole help as a single message
// and an edit to any line changes that message. Fill runs after Tr, so a translation has to keep
// %1, where the path of the sample collection goes in. The text is UTF-8 and ends in its own line
// feed; Help passes it through ForTheReader, which puts '?' for a character the locale lacks.
// Defaults and exit statuses are written out by hand: a change to kTdtName, kTextFault or
// kBadCommandLine has to be repeated here. Option descriptions begin after 24 columns.
std::string HelpText() {
  return io::Fill(
      io::Tr("Aufruf: dat2tdt [OPTION]...\n"
             "  oder: dat2tdt [--file=DAT] --list\n"
             "  oder: dat2tdt [--file=DAT] --select=N|NAME [--output=DATEI|-] [--force]\n"
             "  oder: dat2tdt [--file=DAT] --show=N|NAME\n"
             "  oder: dat2tdt [--file=DAT] --dump [--output=DATEI|-]\n"
             "  oder: dat2tdt --compile=TEXT|- [--output=DAT|-] [--force] [--check]\n"
             "Wählt einen Drucker aus der Sammlung drucker.dat und schreibt ihn als Treiber\n"
             "drucker.tdt. Ohne Aktion zeigt dat2tdt die Liste der Drucker auf dem Terminal.\n"
             "\n"
             "Aktionen:\n"
             "  -l, --list            jeden Eintrag als Zeile \"NUMMER<Tab>NAME\" ausgeben\n"
             "  -s, --select=N|NAME   den Eintrag N (nur Ziffern) oder namens NAME als Treiber\n"
             "                        schreiben, wie Enter in der Liste; NAME genau, sonst\n"
             "                        ohne Rücksicht auf Groß- und Kleinschreibung, sonst\n"
             "                        der eine Name, der so beginnt\n"
             "      --show=N|NAME     den Treiber dieses Eintrags als Text zum Lesen ausgeben\n"
             "      --dump            die Sammlung als bearbeitbaren Text ausgeben\n"
             "      --compile=TEXT|-  aus dem Text (- = Standardeingabe) die Sammlung machen\n"
             "  -h, --help            diese Hilfe ausgeben\n"
             "  -V, --version         die Version ausgeben\n"
             "\n"
             "Optionen:\n"
             "  -f, --file=DAT        die Sammlung DAT statt drucker.dat\n"
             "  -o, --output=DATEI|-  wohin geschrieben wird (- = Standardausgabe); sonst\n"
             "                        drucker.tdt (--select), die Standardausgabe (--dump),\n"
             "                        drucker.dat (--compile)\n"
             "  -c, --check           mit --compile den Text nur prüfen, nichts schreiben\n"
             "  -b, --backup[=ART]    von einer Datei, die ersetzt wird, eine Sicherung machen\n"
             "  -S, --suffix=ENDUNG   die Endung einfacher Sicherungen (sonst ~)\n"
             "      --no-mouse        die Liste ohne Maus bedienen\n"
             "      --force           mit --output=- den Treiber (--select) oder die\n"
             "                        Sammlung (--compile) auch auf ein Terminal ausgeben\n"
             "\n"
             "Die ART der Sicherung kommt aus --backup oder VERSION_CONTROL, die Endung aus\n"
             "--suffix oder SIMPLE_BACKUP_SUFFIX. Mögliche Werte sind:\n"
             "  none, off       keine Sicherung\n"
             "  numbered, t     nummerierte Sicherungen (DATEI.~1~, DATEI.~2~, ...)\n"
             "  existing, nil   nummeriert, wo es schon nummerierte gibt, sonst einfach\n"
             "  simple, never   immer einfache Sicherungen (DATEI~)\n"
             "\n"
             "Tasten der Liste:\n"
             "  Auf, Ab               eine Zeile weiter\n"
             "  Bild auf, Bild ab     eine Seite weiter\n"
             "  Enter                 den markierten Drucker als drucker.tdt schreiben\n"
             "  jede andere Taste     beenden, ohne zu schreiben (Strg-C: Status 255)\n"
             "  Maus                  Rad blättert, Klick markiert, Doppelklick schreibt\n"
             "\n"
             "Eine Beispielsammlung liegt in %1.\n"
             "\n"
             "Rückgabewert: 0 in Ordnung; 1 kein solcher Eintrag oder kein Terminal;\n"
             "2, 3, 4, 5, 100, 101 Dateifehler; 64 falscher Aufruf; 65 Fehler im Text;\n"
             "255 nach Strg-C.\n"
             "Das Textformat beschreibt \"man 5 drucker.dat\".\n"),
      {DAT2TDT_SAMPLE_COLLECTION});
}

std::string VersionText() {
  return "dat2tdt " DAT2TDT_VERSION
         "\n"
         "Copyright (C) 2026 the dat2tdt authors\n" +
         std::string(io::Tr("Lizenz MIT: <https://opensource.org/licenses/MIT>.\n"
                            "Dies ist freie Software: Sie dürfen sie ändern und weitergeben.\n"
                            "Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.\n"));
}

// The text has no line feed at its end, because Run places it last: the reason from ParseOptions,
// then '\n', then this hint, all in one call of Complain before status 64 is returned. Tr is
// called anew each time, and Main runs StartTranslation ahead of Run, so the hint is looked up
// only once translation is set up.
std::string HelpHint() {
  return io::Tr("„dat2tdt --help“ liefert weitere Informationen.");
}

}  // namespace cli
