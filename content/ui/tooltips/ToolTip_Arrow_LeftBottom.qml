import Lumex.Widgets

TooltipBubble { arrowPosition: "LeftBottom" }
