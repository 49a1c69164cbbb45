import Lumex.Widgets

TooltipBubble { arrowPosition: "TopCenter" }
