import Lumex.Widgets

TooltipBubble { arrowPosition: "RightCenter" }
