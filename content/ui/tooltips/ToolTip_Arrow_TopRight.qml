import Lumex.Widgets

TooltipBubble { arrowPosition: "TopRight" }
