import Lumex.Widgets

TooltipBubble { arrowPosition: "TopLeft" }
