import Lumex.Widgets

TooltipBubble { arrowPosition: "LeftTop" }
