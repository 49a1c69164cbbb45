// The controllers of the six unit kinds, each with the ads it makes: the web-view units, More Games, the embedded
// square and the interactive icons.
#pragma once

#include "sdk/cross_promo/embedded_square.h"
#include "sdk/cross_promo/interactive_icons.h"
#include "sdk/cross_promo/more_games.h"
#include "sdk/cross_promo/web_view_units.h"
