import Lumex.Widgets

TooltipBubble { arrowPosition: "BottomCenter" }
