import QtQuick
import Lumex
import Lumex.Widgets

// One recipe the player may start: its product, how long a run takes, what it costs against what the player holds,
// with a way to the producer of each ingredient, and the produce button.
Item {
    id: root
    width: 340
    height: parent ? parent.height : 330
    readonly property bool selected: animator.tag === "selected"

    Script {
        type: "FactoryRecipeCard"
        fields: ({ currencyImage: icon, cardAnimator: animator, currencyAmount: amount, btnProduce: produce,
                   btnRecipe: whole, timerGroup: time, factoryRecipeTooltip: tooltip })
    }
    StateAnimator {
        id: animator
        parameters: [{ Name: "Select" }, { Name: "Deselect" }]
        layers: [{
            Name: "Card", Entry: "Deselected",
            States: [{ Name: "Deselected", Tag: "" }, { Name: "Selected", Tag: "selected" }],
            Transitions: [{ From: "Any", To: "Selected", Trigger: "Select" }, { From: "Any", To: "Deselected", Trigger: "Deselect" }]
        }]
    }

    // One ingredient: what the player holds of it against what a run takes, and the way to its producer.
    component Ingredient: Item {
        id: ingredient
        property alias button: button
        property alias picture: picture
        width: parent ? parent.width : 0
        height: 52
        Script { type: "ResourceWidget"; fields: ({ uiIcon: picture, amount: count, enoughResourceIndicator: missing }) }
        Button {
            id: button
            anchors.fill: parent
            opacity: 0
            Script { type: "UIButton" }
        }
        AddressableIcon { id: picture; width: 48; height: 48; anchors.verticalCenter: parent.verticalCenter }
        Label { id: count; x: 58; height: parent.height; wrapMode: Text.NoWrap }
        Icon { id: missing; key: "Icon_Plus"; width: 36; height: 36; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
    }

    Card {
        anchors.fill: parent
        colour: root.selected ? Theme.track : Theme.card
        Button {
            id: whole
            anchors.fill: parent
            opacity: 0
            Script { type: "UIButton" }
        }
        Row {
            x: Theme.gap
            y: Theme.gap
            spacing: Theme.gap
            IconStrokeGroup { id: icon; width: 96; height: 96 }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Label { id: amount; color: Theme.go; font.pixelSize: Theme.largeTextSize; wrapMode: Text.NoWrap }
                Row {
                    spacing: 6
                    Icon { key: "Icon_Clock"; width: 30; height: 30; anchors.verticalCenter: parent.verticalCenter }
                    Label { id: time; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
                }
            }
        }
        Item {
            id: tooltip
            x: Theme.gap
            y: 116
            width: parent.width - 2 * Theme.gap
            height: 104
            Script {
                type: "FactoryRecipeTooltip"
                fields: ({ recipePriceLeft: left, recipePriceRight: right, recipeImageLeft: left.picture,
                           recipeImageRight: right.picture, leftButton: left.button, rightButton: right.button,
                           productName: product })
            }
            Label { id: product; visible: false }
            Column {
                width: parent.width
                Ingredient { id: left }
                Ingredient { id: right }
            }
        }
        Button {
            id: produce
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.gap
            anchors.bottomMargin: Theme.gap + Theme.lipHeight
            height: 76
            Script { type: "UIButton" }
            Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
            Label {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -Theme.lipHeight / 2
                color: Theme.onColour
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "Refinery/Production/Card/Produce" }) }
            }
        }
    }
}
