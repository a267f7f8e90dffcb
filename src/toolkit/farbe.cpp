// The attribute stack: each operation changes the chain and then makes an entry current.
#include "toolkit/farbe.h"

#include "console/console.h"
#include "toolkit/chain.h"

namespace toolkit {

namespace {

// TextAttr is a byte; a stored sum above 255 contributes its low byte.
void MakeCurrent(const TFDat& entry) {
  console::TextAttr = static_cast<Byte>(entry.Attr & 0xFF);
}

}  // namespace

TFarbe::TFarbe(Byte text, Byte back) {
  auto bottom = std::make_unique<TFDat>();
  bottom->Attr = console::TextAttr;
  chain::Append(Liste, Letzter, std::move(bottom));
  New(text, back);
}

TFarbe::~TFarbe() {
  chain::Release(Liste, Letzter, MakeCurrent);
}

void TFarbe::New(Byte text, Byte back) {
  // The entry the last Close took off is used again: a list marks its line at every key.
  auto entry = spare_ ? std::move(spare_) : std::make_unique<TFDat>();
  entry->Attr = static_cast<Word>(back * 16 + text);
  MakeCurrent(*entry);
  chain::Append(Liste, Letzter, std::move(entry));
}

void TFarbe::Close() {
  spare_ = chain::Pop(Liste, Letzter, MakeCurrent);
}

}  // namespace toolkit
