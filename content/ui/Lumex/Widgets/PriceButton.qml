import QtQuick
import Lumex

// A button that shows a price: the amount and its currency's icon, after an optional caption.
Button {
    id: button
    implicitWidth: Math.max(260, price.implicitWidth + 2 * Theme.spacing)
    caption.visible: false

    // The style of the amount, by whether the price can be paid.
    property alias priceStyle: style

    Script { type: "UIIconStrokeAmountButton"; fields: ({ iconStrokeGroup: icon, amountText: amount }) }
    Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }

    Row {
        id: price
        anchors.centerIn: parent
        anchors.verticalCenterOffset: (button.pressed ? Theme.lipHeight / 2 : 0) - Theme.lipHeight / 2
        spacing: Theme.gap / 2
        Label {
            text: button.text
            visible: text !== ""
            // A caption on one line: the button is as wide as its price needs.
            wrapMode: Text.NoWrap
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.onColour
            font.pixelSize: Theme.textSize
        }
        StyledLabel {
            id: amount
            anchors.verticalCenter: parent.verticalCenter
            textStyle: "Light"
            font.pixelSize: Theme.textSize
            Script {
                id: style
                type: "TextStyleChanger"
                fields: ({ textComponent: amount, stylesData: [{ StyleName: "Light", ColorState: "Normal" },
                                                               { StyleName: "Error", ColorState: "Error" }] })
            }
        }
        IconStrokeGroup {
            id: icon
            width: 52
            height: 52
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
