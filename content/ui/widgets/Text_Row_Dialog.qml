import QtQuick
import Lumex
import Lumex.Widgets

// One line of a text-row dialog: an optional icon, a text, and a value on the right whose style may change.
Item {
    id: row
    width: parent ? parent.width : 560
    height: 64

    Script { type: "TextRowPoolable"; fields: ({ icon: icon, textLeft: left, textRight: right, textStyleChanger: style }) }

    AddressableIcon {
        id: icon
        width: 56
        height: 56
        anchors.verticalCenter: parent.verticalCenter
    }
    // A change ("Level 1 > 2") reads as one phrase: its new value follows the arrow instead of standing at the right.
    readonly property bool change: /(>|&gt;)\s*$/.test(left.text)

    StyledLabel {
        id: left
        x: icon.visible ? icon.width + Theme.gap : 0
        width: row.change ? Math.min(natural.implicitWidth + 1, row.width - x - right.width - 8)
                          : row.width - x - right.width
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: Theme.smallTextSize
        textStyle: "PrimaryDefault"
    }
    // The width the left text takes on one line, measured apart so that its own width does not feed back into it.
    Text {
        id: natural
        visible: false
        text: left.text
        textFormat: left.textFormat
        font: left.font
        wrapMode: Text.NoWrap
    }
    StyledLabel {
        id: right
        x: row.change ? left.x + left.width + 8 : row.width - width
        anchors.verticalCenter: parent.verticalCenter
        width: implicitWidth
        horizontalAlignment: Text.AlignRight
        font.pixelSize: Theme.smallTextSize
        Script {
            id: style
            type: "TextStyleChanger"
            fields: ({ textComponent: right, stylesData: [{ StyleName: "Normal", ColorState: "Normal" },
                                                          { StyleName: "Error", ColorState: "Error" },
                                                          { StyleName: "Success", ColorState: "Success" },
                                                          { StyleName: "PrimaryDefault", ColorState: "PrimaryDefault" }] })
        }
    }
}
