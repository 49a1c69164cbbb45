// The words a refused button says when tapped: what the player lacks to pay a price, named with its amount, so that a
// button that cannot act tells why instead of doing nothing.
#pragma once

#include <string>

#include "client/currency/currency_cache.h"
#include "model/common/definition_set.h"
#include "sdk/texts/texts.h"

namespace Tavrin::Lumex {

namespace RefusalTexts {
inline constexpr const char* NeedMore = "UI/Toasts/Currency/NeedMore";
inline constexpr const char* NeedLevel = "UI/Toasts/Level/NeedLevel";
}  // namespace RefusalTexts

// "You need 52 more Gems." for each currency of the price that the balances cannot pay, joined; empty when the
// price can be paid. Rows of one currency count together, as the payment does.
std::string ShortfallText(const Price& price, const CurrencyCache& balances, const DefinitionSet* definitions,
                          const ITextsApi* texts);

// "Reach level 5 to do this." with the level.
std::string LevelNeededText(std::int32_t level, const ITextsApi* texts);

}  // namespace Tavrin::Lumex
