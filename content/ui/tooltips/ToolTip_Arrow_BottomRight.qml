import Lumex.Widgets

TooltipBubble { arrowPosition: "BottomRight" }
