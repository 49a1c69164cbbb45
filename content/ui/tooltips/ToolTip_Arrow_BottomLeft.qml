import Lumex.Widgets

TooltipBubble { arrowPosition: "BottomLeft" }
