// Alt+letter on a menu bar whose hidden menus share the letter with a shown one.
// The bar grabs the mnemonic of every menu, shown or hidden, so a letter that a
// hidden menu shares ("Interface &stresses" beside "&Stresses") makes the key
// ambiguous and Qt then opens nothing; the filter opens the shown menus with
// that letter in turn.
#pragma once

class QMenuBar;

namespace qvx {

// Installs the filter on the bar (it lives as the bar's child).
void InstallMenuBarMnemonics(QMenuBar& ABar);

}  // namespace qvx
