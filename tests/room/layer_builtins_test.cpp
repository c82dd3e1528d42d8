// The layer built-ins on a room: layers made, found and changed, instances
// put on layers and switched off and on together, the target room, element
// queries and moves, and the forced drawing depth.
#include "layer_builtins_fixture.h"
#include "room/room_table.h"
#include "world/instance_pending_lists.h"

namespace layer_builtins_test {
namespace {

using LayerBuiltins = LayerBuiltinsTest;

// Follows layers through creation, lookup by name or id, and the property setters with their
// getters.
TEST_F(LayerBuiltins, LayersAreMadeFoundAndChanged) {
    // The hand-made layer has id 7, so a new id has to be greater than 7 to avoid a clash; the
    // second new layer then takes the next number.
    CLayer* data = MakeLayer(7, 100, "Ground");
    const double first = Num("layer_create", {N(100)});
    const double second = Num("layer_create", {N(100), S("Sky")});
    EXPECT_GT(first, 7);
    EXPECT_EQ(second, first + 1);
    // After every layer of equal depth, in the order made.
    EXPECT_EQ(data->m_pNext->m_id, first);
    EXPECT_EQ(data->m_pNext->m_pNext->m_id, second);
    // Names ignore case; a number is looked up as its text.
    EXPECT_EQ(Num("layer_get_id", {S("sKY")}), second);
    // The name is made of digits while the id is 20. Asking for 42 gives 20, which shows that the
    // number was turned into the text "42" and matched as a name, not as an id.
    MakeLayer(20, 5, "42");
    EXPECT_EQ(Num("layer_get_id", {N(42)}), 20);
    RValue name = Call("layer_get_name", {N(first)});
    EXPECT_EQ(std::string(RValue_GetString(&name)), "");
    RValue_Release(&name);
    // The lookup ignores case, but the answer is the name as stored, with its capital. The string
    // is copied for the comparison before the value is released.
    name = Call("layer_get_name", {S("ground")});
    EXPECT_EQ(std::string(RValue_GetString(&name)), "Ground");
    RValue_Release(&name);

    // Set by name here and read back by id 7 below, so both ways of naming a layer must reach the
    // same one.
    Num("layer_x", {S("Ground"), N(12.5)});
    Num("layer_vspeed", {N(7), N(-3)});
    // 0.4 counts as false, so the getter gives 0 and not the fraction.
    Num("layer_set_visible", {N(7), N(0.4)});
    Num("layer_shader", {N(7), N(3)});
    EXPECT_EQ(Num("layer_get_x", {N(7)}), 12.5);
    EXPECT_EQ(Num("layer_get_vspeed", {N(7)}), -3);
    EXPECT_EQ(Num("layer_get_visible", {N(7)}), 0);
    EXPECT_EQ(Num("layer_get_shader", {N(7)}), 3);
    EXPECT_EQ(Num("layer_get_depth", {S("Ground")}), 100);
    EXPECT_EQ(Num("layer_exists", {N(7)}), 1);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(LayerBuiltins, DepthsListsAndDynamicLayers) {
    MakeLayer(1, 50, "A");
    // Placed between A and B at their depth, so that a list which failed to leave out dynamic
    // layers would show a third id.
    CLayer* dynamic = CLayerManager::AddDynamicLayer(&m_room, 50);
    MakeLayer(2, 50, "B");
    MakeLayer(3, 10, "C");
    RValue ids = Call("layer_get_id_at_depth", {N(50)});
    EXPECT_EQ(Row(ids), (std::vector<double>{1, 2}));
    RValue_Release(&ids);
    // No layer lies at depth 77. The answer is still an array, with -1 as its one entry, so a
    // script cannot use the length to tell that nothing was found.
    ids = Call("layer_get_id_at_depth", {N(77)});
    EXPECT_EQ(Row(ids), std::vector<double>{-1});
    RValue_Release(&ids);
    ids = Call("layer_get_all", {});
    // The list runs by rising depth: C at 10 comes first, then A and B at 50 in the order they
    // were made.
    EXPECT_EQ(Row(ids), (std::vector<double>{3, 1, 2}));
    RValue_Release(&ids);
    // A dynamic layer has no name but is found by its id.
    EXPECT_EQ(Num("layer_get_depth", {N(dynamic->m_id)}), 50);
    // A layer without elements gives an array of length 0, unlike the single -1 for a depth
    // without layers.
    RValue elements = Call("layer_get_all_elements", {N(3)});
    EXPECT_EQ(elements.Kind(), VALUE_ARRAY);
    EXPECT_EQ(RefArray_RowLength(&elements, 0), 0);
    RValue_Release(&elements);
}

TEST_F(LayerBuiltins, LayerScriptsMakeTheScriptInstanceOnlyForAScript) {
    MakeLayer(1, 0, "L");
    // The script instance is reached without a room and may be left from elsewhere. It is deleted
    // first so that finding one later proves that the call made it.
    CLayerManager::DeleteScriptInstance();
    // -1 is stored, as the getter shows below, but it names no script and so makes no instance.
    Num("layer_script_begin", {N(1), N(-1)});
    EXPECT_EQ(CLayerManager::GetScriptInstance(), nullptr);
    // 0 is a valid script index. A test for nonzero in place of one for negative would fail here.
    Num("layer_script_end", {N(1), N(0)});
    EXPECT_NE(CLayerManager::GetScriptInstance(), nullptr);
    EXPECT_EQ(Num("layer_get_script_end", {N(1)}), 0);
    EXPECT_EQ(Num("layer_get_script_begin", {N(1)}), -1);
    CLayerManager::DeleteScriptInstance();
}

TEST_F(LayerBuiltins, DestroyingALayerDestroysItsInstancesDestroyingInstancesKeepsIt) {
    CLayer* a = MakeLayer(1, 0, "A");
    CLayer* b = MakeLayer(2, 0, "B");
    CInstance* p = MakeInstance(100001, a);
    CInstance* q = MakeInstance(100002, b);
    // Gives B an element that is not an instance, to show that layer_destroy_instances leaves such
    // elements on the layer.
    const double sprite = Num("layer_sprite_create", {N(2), N(0), N(0), N(0)});
    Num("layer_destroy_instances", {S("b")});
    // q is still read after its destruction: the call marks the instance and does not free it at
    // once. The same holds for p after its layer is gone.
    EXPECT_TRUE(q->i_marked());
    EXPECT_EQ(ElementIds(b), std::vector<int32_t>{static_cast<int32_t>(sprite)});
    EXPECT_NE(CLayerManager::GetLayerFromID(&m_room, 2), nullptr);
    EXPECT_FALSE(p->i_marked());
    Num("layer_destroy", {N(1)});
    EXPECT_TRUE(p->i_marked());
    EXPECT_EQ(CLayerManager::GetLayerFromID(&m_room, 1), nullptr);
}

TEST_F(LayerBuiltins, AddingAnInstanceGivesItAnElementAtTheFront) {
    CLayer* a = MakeLayer(1, 0, "A");
    CLayer* b = MakeLayer(2, 5, "B");
    CInstance* p = MakeInstance(100001, a);
    CInstance* q = MakeInstance(100002, a);
    // New elements go to the front, so q, made after p, comes first. The lookup map leads from an
    // instance id to its element.
    EXPECT_EQ(a->m_elements.First(), m_room.m_InstanceElementLookup.Lookup(100002));
    // Adding p to the layer it is already on is not ignored: it moves from behind q to the front.
    Num("layer_add_instance", {N(1), N(100001)});
    EXPECT_EQ(a->m_elements.First(), m_room.m_InstanceElementLookup.Lookup(100001));
    Num("layer_add_instance", {S("B"), N(100002)});
    EXPECT_EQ(q->m_layerId, 2);
    EXPECT_EQ(b->m_elements.First()->m_type, kLayerElementInstance);
    EXPECT_EQ(Num("layer_has_instance", {N(2), N(100002)}), 1);
    EXPECT_EQ(Num("layer_has_instance", {N(2), N(100001)}), -1);  // -1, not 0
    // The second argument can be an instance id or an object index. 4 matches p through its
    // i_objindex, and p is on layer 1, so layer 2 answers -1.
    p->i_objindex = 4;
    EXPECT_EQ(Num("layer_has_instance", {N(1), N(4)}), 1);
    EXPECT_EQ(Num("layer_has_instance", {N(2), N(4)}), -1);
    EXPECT_EQ(TakeLog(), "");
    // An unknown id is logged by both functions, but only the adding one puts ERROR!!! in front.
    // TakeLog empties the log, so each check sees just its own message.
    Num("layer_has_instance", {N(2), N(100777)});
    EXPECT_EQ(TakeLog(), "layer_has_instance() - could not find specified instance\n");
    Num("layer_add_instance", {N(2), N(100777)});
    EXPECT_EQ(TakeLog(), "ERROR!!! :: layer_add_instance() - could not find specified instance\n");
}

TEST_F(LayerBuiltins, AnInstanceAloneOnItsDynamicLayerStaysWhenAddedToIt) {
    CInstance* p = MakeInstance(100001, nullptr);
    p->i_depth = 30;
    // p has no layer yet, so AddInstance gives it one and writes that layer's id to m_layerId.
    CLayerManager::AddInstance(&m_room, p);
    const int32_t dynamic = p->m_layerId;
    // p is the only element there. Taking it off before putting it back would leave the layer
    // empty for a moment; if the layer were removed then, p would be left with the id of a layer
    // that no longer exists.
    Num("layer_add_instance", {N(dynamic), N(100001)});
    EXPECT_NE(CLayerManager::GetLayerFromID(&m_room, dynamic), nullptr);
    EXPECT_EQ(p->m_layerId, dynamic);
    EXPECT_TRUE(p->m_onLayer);
}

TEST_F(LayerBuiltins, TargetRoomOtherThanTheCurrentOne) {
    Room_ClearAll();  // also forgets the current room
    // Puts the fixture's room back as the running one, so that the test has a running room and a
    // separate target.
    g_RunRoom = &m_room;
    const int32_t index = Room_Add();
    CRoom* record = Room_Data(index);
    ASSERT_NE(record, nullptr);
    MakeLayer(9, 0, "Here");
    // The target stays set between calls. Until it changes, the layer built-ins below work on
    // record and not on m_room.
    Num("layer_set_target_room", {N(index)});
    EXPECT_EQ(Num("layer_get_target_room", {}), index);
    const double made = Num("layer_create", {N(5), S("There")});
    EXPECT_EQ(CLayerManager::GetLayerFromID(record, static_cast<int32_t>(made))->m_depth, 5);
    // The new layer is in the target room only; finding it here would mean that the running room
    // had been used.
    EXPECT_EQ(CLayerManager::GetLayerFromID(&m_room, static_cast<int32_t>(made)), nullptr);
    // Elements made for a room that is not running are not initialised.
    const double b = Num("layer_background_create", {S("there"), N(0)});
    EXPECT_FALSE(CLayerManager::GetElementFromID(record, static_cast<int32_t>(b))->m_bRuntimeDataInitialised);
    RValue all = Call("layer_get_all", {});
    EXPECT_EQ(Row(all), std::vector<double>{made});
    RValue_Release(&all);
    // An index that names no room: the current room.
    Num("layer_set_target_room", {N(4242)});
    all = Call("layer_get_all", {});
    EXPECT_EQ(Row(all), std::vector<double>{9});
    RValue_Release(&all);
    const double here = Num("layer_background_create", {S("Here"), N(0)});
    EXPECT_TRUE(CLayerManager::GetElementFromID(&m_room, static_cast<int32_t>(here))->m_bRuntimeDataInitialised);
    // The target would otherwise stay at 4242 for later tests; -1 stands for no target set.
    Num("layer_reset_target_room", {});
    EXPECT_EQ(Num("layer_get_target_room", {}), -1);
    // Removes the added room. As this forgets the current room too, g_RunRoom has to be set again
    // after it.
    Room_ClearAll();
    g_RunRoom = &m_room;
}

TEST_F(LayerBuiltins, InstanceElementsForARoomThatIsNotRunning) {
    CRoom other;
    CLayer* a = Room_AddLayer(&other, 1, 0, false);
    CLayer* b = Room_AddLayer(&other, 2, 0, false);
    g_RunRoom = nullptr;  // other is looked at as a room that does not run
    CRoom* room = &other;
    // The same id goes to a and then to b. The second call must take the element off a, so an
    // instance id is never on two layers of the room.
    EXPECT_EQ(Layer_AddInstance(room, a, 100500), kLayerAddDone);
    EXPECT_EQ(Layer_AddInstance(room, b, 100500), kLayerAddDone);
    EXPECT_TRUE(a->m_elements.Empty());
    ASSERT_FALSE(b->m_elements.Empty());
    EXPECT_EQ(static_cast<CInstanceElement*>(b->m_elements.First())->m_instanceID, 100500);
    // No instance exists for 100500 in a room that is not running, so the element holds the id and
    // a null pointer. Code that walks such elements has to check the pointer.
    EXPECT_EQ(static_cast<CInstanceElement*>(b->m_elements.First())->m_pInstance, nullptr);
    // -1 cannot be held by the instance-element map: nothing is entered.
    EXPECT_EQ(Layer_AddInstance(room, a, -1), kLayerAddDone);
    EXPECT_TRUE(a->m_elements.Empty());
    // Elements without an instance answer no for an object index.
    bool missing = false;
    EXPECT_FALSE(Layer_HasInstance(room, b, 3, &missing));
    // g_RunRoom is shared by all tests in the process, so it is put back before this one ends.
    g_RunRoom = &m_room;
    other.Clear();
}

TEST_F(LayerBuiltins, LayerActivationWalksToTheFirstInstanceAlreadyChanged) {
    CLayer* l = MakeLayer(1, 0, "L");
    // Made first and already deactivated. As each later element goes in front, R ends up last in
    // the list.
    CInstance* r = MakeInstance(100003, l, true);
    CInstance* q = MakeInstance(100002, l);
    CInstance* p = MakeInstance(100001, l);
    const double sprite = Num("layer_sprite_create", {N(1), N(0), N(0), N(0)});
    // Order: sprite, P, Q, R (deactivated last).
    PendingActivations.Clear();
    Num("instance_activate_layer", {N(1)});
    // The flag changes during the call, and R is also entered in the pending list. P was active
    // already and is not entered.
    EXPECT_FALSE(r->i_deactivated());
    EXPECT_TRUE(PendingActivations.Contains(r));
    EXPECT_FALSE(PendingActivations.Contains(p));
    // All active: deactivation takes every one.
    r->SetDeactivated(true);
    PendingActivations.Clear();
    EXPECT_EQ(Num("instance_deactivate_layer", {N(1)}), 0);
    EXPECT_TRUE(p->i_deactivated() && q->i_deactivated() && r->i_deactivated());
    // The sprite is no instance: it keeps its place at the front, and the instances behind it were
    // still reached.
    EXPECT_EQ(l->m_elements.First()->m_id, static_cast<int32_t>(sprite));
    // A second time changes nothing.
    PendingActivations.Clear();
    // The list was cleared just before, so it shows the effect of this call alone: P is already
    // deactivated and is not entered again.
    Num("instance_deactivate_layer", {N(1)});
    EXPECT_FALSE(PendingActivations.Contains(p));
    // P, Q active and R deactivated: deactivation stops at R.
    Num("instance_activate_layer", {N(1)});
    // The three flags are set by hand, so that the case does not depend on what the activation
    // above left behind.
    r->SetDeactivated(true);
    p->SetDeactivated(false);
    q->SetDeactivated(false);
    PendingActivations.Clear();
    Num("instance_deactivate_layer", {S("l")});
    EXPECT_TRUE(PendingActivations.Contains(p) && PendingActivations.Contains(q));
    EXPECT_FALSE(PendingActivations.Contains(r));
    // Leaves no pointers to this test's instances in the shared list.
    PendingActivations.Clear();
}

TEST_F(LayerBuiltins, ElementQueriesAndMoves) {
    CLayer* a = MakeLayer(1, 0, "A");
    MakeLayer(2, 0, "B");
    CInstance* p = MakeInstance(100001, a);
    // A braced list is evaluated from left to right, so the elements are made in the order
    // written. The instance's element exists already and is only looked up.
    const double kinds[] = {Num("layer_background_create", {N(1), N(0)}),
                            static_cast<double>(m_room.m_InstanceElementLookup.Lookup(100001)->m_id),
                            Num("layer_sprite_create", {N(1), N(0), N(0), N(0)}),
                            Num("layer_tilemap_create", {N(1), N(0), N(0), N(0), N(1), N(1)}),
                            Num("layer_tile_create", {N(1), N(0), N(0), N(0), N(0), N(0), N(4), N(4)})};
    // The type numbers in the order of kinds: background 1, instance 2, sprite 4, tilemap 5, tile
    // 7.
    const double expected[] = {1, 2, 4, 5, 7};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Num("layer_get_element_type", {N(kinds[k])}), expected[k]);
    EXPECT_EQ(Num("layer_instance_get_instance", {N(kinds[1])}), 100001);
    // A sprite element has no instance to give, and the answer is -4, not an instance id.
    EXPECT_EQ(Num("layer_instance_get_instance", {N(kinds[2])}), -4);
    // By id only: a name is no target.
    Num("layer_element_move", {N(kinds[1]), S("B")});
    EXPECT_EQ(TakeLog(), "layer_element_move() - can't find target layer\n");
    Num("layer_element_move", {N(kinds[1]), N(2)});
    EXPECT_EQ(Num("layer_get_element_layer", {N(kinds[1])}), 2);
    // Moving the element must also change the instance's own layer id, or the two would disagree
    // about where it is.
    EXPECT_EQ(p->m_layerId, 2);
    RValue all = Call("layer_get_all_elements", {N(1)});
    // The newest element comes first: tile, tilemap, sprite, background. The instance's element is
    // missing because it is now on layer 2.
    EXPECT_EQ(Row(all), (std::vector<double>{kinds[4], kinds[3], kinds[2], kinds[0]}));
    RValue_Release(&all);
}

TEST_F(LayerBuiltins, LayerDepthCarriesItsInstances) {
    CLayer* a = MakeLayer(1, 10, "A");
    MakeLayer(2, 20, "B");
    CInstance* p = MakeInstance(100001, a);
    PendingDepthChanges.Clear();
    // The depth is already 10, so no depth change is entered for p.
    Num("layer_depth", {N(1), N(10)});
    EXPECT_FALSE(PendingDepthChanges.Contains(p));
    Num("layer_depth", {S("A"), N(30)});
    // 30 lies beyond B's 20, so A has to move behind B to keep the list sorted by depth.
    EXPECT_EQ(m_room.m_Layers.m_pLast, a);
    EXPECT_EQ(p->i_depth, 30.0f);
    // Besides getting the new depth, p is entered in the pending list, which is how the change is
    // passed on.
    EXPECT_TRUE(PendingDepthChanges.Contains(p));
    PendingDepthChanges.Clear();
}

TEST_F(LayerBuiltins, ForcedDrawDepth) {
    Call("layer_force_draw_depth", {N(1), N(-40)});
    // Reads through the C++ function first and then through the built-in, which must report the
    // same state.
    EXPECT_TRUE(Layer_IsDrawDepthForced());
    EXPECT_EQ(Num("layer_is_draw_depth_forced", {}), 1);
    EXPECT_EQ(Num("layer_get_forced_depth", {}), -40);
    // 0.5 still counts as false, so this call switches forcing off although it passes a depth.
    Call("layer_force_draw_depth", {N(0.5), N(3)});
    EXPECT_EQ(Num("layer_is_draw_depth_forced", {}), 0);
    // The forced depth is not kept per room, so it is switched off for the tests that follow.
    Layer_ForceDrawDepth(false, 0);
}

}  // namespace
}  // namespace layer_builtins_test
