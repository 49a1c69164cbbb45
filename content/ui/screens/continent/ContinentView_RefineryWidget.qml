import QtQuick
import Lumex
import Lumex.Widgets
import "../../pins/parts"

// A refinery of the picked map: its picture, its product in store, a cogwheel that turns while it produces, a bar
// that fills when finished goods wait, how much of each recipe input it holds, and the marks of its trains. A tap
// opens the refinery.
Item {
    id: root
    width: 260
    height: 190

    Script {
        type: "RefineryContinentWidget"
        fields: ({ icon: picture, valueText: value, progressFill: bar, cogwheelIndicator: cog,
                   deliveryIndicator: marks.delivery, checkmarkIndicator: marks.done, btn: press,
                   pinRecipeGroup: recipes })
    }

    Card { anchors.fill: parent; colour: Theme.track }
    Pressable {
        id: press
        objectName: "ContinentRefinery"
        anchors.fill: parent
    }
    AddressableIcon {
        id: picture
        width: 80
        height: 80
        x: Theme.gap
        y: 12
    }
    Icon {
        id: cog
        key: "Icon_Cog"
        width: 44
        height: 44
        x: picture.x + picture.width - 28
        y: picture.y + picture.height - 36
    }
    Label {
        id: value
        x: picture.x + picture.width + Theme.gap
        anchors.verticalCenter: picture.verticalCenter
        font.pixelSize: Theme.largeTextSize
        wrapMode: Text.NoWrap
    }
    Row {
        id: recipes
        objectName: "ContinentRecipes"
        x: Theme.gap
        y: picture.y + picture.height + 6
        height: 56
        spacing: 8
        Script { type: "PinRecipeGroup"; fields: ({ pinRecipes: [first, second, third] }) }
        PinRecipeSlot { id: first; height: 56; width: 56 }
        PinRecipeSlot { id: second; height: 56; width: 56 }
        PinRecipeSlot { id: third; height: 56; width: 56 }
    }
    PinBar {
        id: bar
        tint: Theme.collect
        width: parent.width - 2 * Theme.spacing
        height: 14
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.gap / 2 + Theme.lipHeight
    }
    ContinentWidgetMarks { id: marks }
}
