import QtQuick
import Lumex

// A small round "i" that opens a bubble of text.
IconButton {
    iconName: "Icon_Info"
    colour: Theme.premium
    implicitWidth: 76
    implicitHeight: 76
    Script { type: "UITooltipButtonWidget" }
    Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
}
