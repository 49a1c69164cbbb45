// The controllers of the six unit kinds, each with the ads it makes: the web-view units, More Games, the embedded
// square and the interactive icons.
#pragma once

#include "sdk/cross_promo/units/embedded_square.h"
#include "sdk/cross_promo/units/interactive_icons.h"
#include "sdk/cross_promo/units/more_games.h"
#include "sdk/cross_promo/units/web_view_units.h"
