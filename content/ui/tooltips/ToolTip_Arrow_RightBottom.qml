import Lumex.Widgets

TooltipBubble { arrowPosition: "RightBottom" }
