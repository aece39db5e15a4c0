# Fuzz target of the serverless client: the readers of every result (and through them every record) over any text as
# the JSON answer. Its runs go through tests/cloud/run-offline and carry the label "cloud".

ovrin_add_fuzz_target(kiv_zelvane_serverless_results
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/ZelvaneServerlessResultsFuzz.cpp"
  LINKS OvrinKivZelvaneServerless
  CLOUD)
