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
    StyledLabel {
        id: left
        anchors.left: icon.visible ? icon.right : parent.left
        anchors.leftMargin: icon.visible ? Theme.gap : 0
        anchors.right: right.left
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: Theme.smallTextSize
        textStyle: "PrimaryDefault"
    }
    StyledLabel {
        id: right
        anchors.right: parent.right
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
