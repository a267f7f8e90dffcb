// The attribute stack: each operation changes the chain and then makes an entry current.
#include "toolkit/farbe.h"

#include "console/console.h"
#include "toolkit/chain.h"

namespace toolkit {

namespace {

// TextAttr is a byte; a stored sum above 255 contributes its low byte.
void MakeCurrent(Word attr) {
  console::TextAttr = static_cast<Byte>(attr & 0xFF);
}

}  // namespace

TFarbe::TFarbe(Byte text, Byte back) {
  auto bottom = std::make_unique<TFDat>();
  bottom->Attr = console::TextAttr;
  chain::Append(Liste, Letzter, std::move(bottom));
  New(text, back);
}

TFarbe::~TFarbe() {
  Release();
}

void TFarbe::New(Byte text, Byte back) {
  auto entry = std::make_unique<TFDat>();
  entry->Attr = static_cast<Word>(back * 16 + text);
  MakeCurrent(entry->Attr);
  chain::Append(Liste, Letzter, std::move(entry));
}

void TFarbe::Close() {
  if (!Liste) return;
  if (!Liste->next) {
    Release();
    return;
  }
  chain::DropTop(Liste, Letzter);
  MakeCurrent(Letzter->Attr);
}

void TFarbe::Release() {
  if (!Liste) return;
  MakeCurrent(Liste->Attr);
  chain::ReleaseAll(Liste, Letzter);
}

}  // namespace toolkit
