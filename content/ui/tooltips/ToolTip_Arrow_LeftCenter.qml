import Lumex.Widgets

TooltipBubble { arrowPosition: "LeftCenter" }
