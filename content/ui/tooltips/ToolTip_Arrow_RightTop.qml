import Lumex.Widgets

TooltipBubble { arrowPosition: "RightTop" }
